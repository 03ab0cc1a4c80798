// The OpenGL 3.3 core backend. The render system hands it culled, sorted views; this file
// mirrors meshes, textures and render targets on the GPU, compiles one program per shader and
// keyword set, and draws: shadow map, opaque queue, sky, transparent queue. Screen views go
// into an off-screen scene buffer drawn at the quality level's resolution and sample count,
// which the end of the frame resolves and scales into a screen-sized buffer (what screenshots
// read; at full resolution with one sample the scene is drawn straight into it) and, in a
// window, onto the window's back buffer.

#include "engine/render/gl/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShadowCasterIndices.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/TextTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlShaderSource.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/render/gl/TextRasterizer.h"

#include <SDL.h>
#include <algorithm>
#include <compare>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <string>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <unordered_map>

namespace Engine::Detail {

namespace {

// The last of the 16 fragment texture units that OpenGL 3.3 guarantees. Material and global
// textures count up from unit 0, so the shadow map can stay bound here across materials, as long
// as a program takes no more than 15 other samplers.
constexpr GLint SHADOW_UNIT = 15;
constexpr GLenum MAX_ANISOTROPY = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY(_EXT)

/// A hidden window with a context of its own, for drawing without a visible window.
struct Surface {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;

    // Undoes Open in reverse: the context goes before the window it was made for, and SDL's video
    // part last. It also cleans up after an Open that failed halfway, freeing only what was set.
    ~Surface() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // Gets a context in steps, each leaving its result in a field, and returns at the first that
    // fails with the reason in `error`, which must not be null. What earlier steps made is left to
    // the destructor, so a failed Surface needs only to be dropped. On success the new context is
    // current on the calling thread.
    bool Open(std::string* error) {
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
            *error = "no display";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = SDL_GetError();
            return false;
        }
        videoStarted = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // The size does not matter: scene and targets are drawn into framebuffers of their own,
        // and EndFrame copies nothing to a window when the backend has a Surface.
        window = SDL_CreateWindow("halvex", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) {
            *error = SDL_GetError();
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            *error = SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window, context);
        return true;
    }
};

// The GPU copy of one mesh, kept in step by comparing versions. The shadow pass has its own vertex
// array and index buffer but reads the same vertex buffer, so only indices are held twice. The two
// versions are separate because a mesh that never casts a shadow never gets the shadow half.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::uint64_t version = 0;
    /// What the shadow pass draws (ShadowCasterIndices.h), made on the mesh's first use as a
    /// caster: the whole mesh's triangles, then each sub-mesh's, one after the other.
    GLuint shadowVao = 0;
    GLuint shadowIbo = 0;
    std::uint64_t shadowVersion = 0;
    /// [0] the whole mesh, [1 + i] sub-mesh i.
    std::vector<SubMesh> shadowRanges;
};

// `version` starts at 0 and a Texture's at 1, so a new entry is uploaded on first use. `mipmapped`
// marks the textures that ApplyAnisotropy has to visit.
struct GpuTexture {
    GLuint texture = 0;
    std::uint64_t version = 0;
    bool mipmapped = false;
};

struct GpuTarget {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
};

// A linked program with the places of its uniforms and a note of what was last sent to them. A
// location of −1 means the linked program has no such uniform, and nothing is sent. Uniform values
// live in the program object, so the stamp and the material fields still hold after other programs
// were used in between.
struct Program {
    GLuint id = 0;
    bool ok = false;
    GLint model = -1, normalMatrix = -1, view = -1, projection = -1, viewProjection = -1,
          inverseViewProjection = -1;
    GLint cameraPosition = -1, time = -1, mainLightDirection = -1, mainLightColor = -1, ambient = -1;
    GLint fogColor = -1, fogParams = -1, shadowMap = -1, shadowMatrix = -1, shadowParams = -1;
    GLint lightCount = -1, lightPosition = -1, lightColor = -1, lightSpot = -1;
    GLint bones = -1;
    struct PropertySlot {
        const ShaderProperty* property = nullptr;
        GLint location = -1;
        GLint scaleOffset = -1;
        GLint unit = -1;
    };
    std::vector<PropertySlot> properties;
    struct GlobalSlot {
        std::string name;
        GLint location = -1;
        GLenum type = 0;
        GLint unit = -1;
    };
    std::vector<GlobalSlot> globals;
    // The view whose uniforms this program holds. 0 matches no view, since DrawView raises the
    // counter before it draws.
    std::uint64_t viewStamp = 0;
    const Material* material = nullptr;
    std::uint64_t materialVersion = 0;
};

/// The buffers screen views draw into.
struct SceneBuffers {
    int width = 0;
    int height = 0;
    int samples = 0;
    GLuint fbo = 0;
    GLuint colorBuffer = 0; // renderbuffer when multisampled, else texture
    GLuint depthBuffer = 0;
    GLuint resolveFbo = 0;
    GLuint resolveTexture = 0;
    int finalWidth = 0;
    int finalHeight = 0;
    GLuint finalFbo = 0;
    GLuint finalTexture = 0;
    bool finalDrawn = false;
    /// The scene is drawn straight into the screen-sized buffer (full resolution, one sample):
    /// `fbo` is `finalFbo` with the depth buffer attached, and nothing is copied.
    bool direct = false;
};

// Returns 0 on failure, with the driver's message in `log` and the shader object already deleted,
// so a caller has nothing to free.
GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char buffer[4096];
        GLsizei length = 0;
        glGetShaderInfoLog(s, sizeof(buffer), &length, buffer);
        log.assign(buffer, static_cast<size_t>(length));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles both stages and links them; 0 on failure, with `log` naming the stage if one did not
// compile. The stages are deleted on the way out, after a link too: an attached shader is only
// marked then, and OpenGL frees it along with the program.
GLuint Link(const std::string& vertex, const std::string& fragment, std::string& log) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (vs == 0) {
        log = "vertex stage: " + log;
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (fs == 0) {
        glDeleteShader(vs);
        log = "fragment stage: " + log;
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char buffer[4096];
        GLsizei length = 0;
        glGetProgramInfoLog(p, sizeof(buffer), &length, buffer);
        log.assign(buffer, static_cast<size_t>(length));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Writes to the program in use, so that has to be the one `location` came from. The matrix is not
// transposed: glm stores it column by column, as OpenGL expects.
void SetMatrix(GLint location, const Matrix4& m) {
    if (location >= 0) {
        glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
    }
}

void SetVec3(GLint location, const Vector3& v) {
    if (location >= 0) {
        glUniform3f(location, v.x, v.y, v.z);
    }
}

void SetVec4(GLint location, const Vector4& v) {
    if (location >= 0) {
        glUniform4f(location, v.x, v.y, v.z, v.w);
    }
}

/// The alpha of every texel, bottom row first, when every texel is white; empty otherwise.
std::vector<std::uint8_t> WhiteTexelsAlpha(const Image& image) {
    const std::vector<std::uint8_t>& bytes = image.Bytes();
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        // The AND of the three bytes is 255 only when each of them is: 255, 255 and 254 give 254
        // and end the search.
        if ((bytes[i] & bytes[i + 1] & bytes[i + 2]) != 255) {
            return {};
        }
    }
    const auto w = static_cast<size_t>(image.Width());
    const auto h = static_cast<size_t>(image.Height());
    std::vector<std::uint8_t> alpha(w * h);
    for (size_t y = 0; y < h; ++y) {
        // Row 0 of the result is the image's last row: with h = 4, y = 0 reads row 3 and y = 3
        // reads row 0. This is the flip that OpenGL's bottom-up rows need.
        const std::uint8_t* row = bytes.data() + (h - 1 - y) * w * 4;
        for (size_t x = 0; x < w; ++x) {
            alpha[y * w + x] = row[x * 4 + 3];
        }
    }
    return alpha;
}

/// The bone matrices of a skinned draw.
void SetBones(GLint bonesLocation, const DrawItem& d) {
    // A list that is there but empty sends nothing, since the call reads element 0 to find the
    // matrices, which lie one after another in the vector.
    if (d.bones != nullptr && bonesLocation >= 0 && !d.bones->empty()) {
        glUniformMatrix4fv(bonesLocation, static_cast<GLsizei>(d.bones->size()), GL_FALSE,
                           glm::value_ptr((*d.bones)[0]));
    }
}

class GlBackend : public RenderBackend {
public:
    explicit GlBackend(std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {}
    ~GlBackend() override;

    bool Start(std::string* error);

    bool Draws() const override { return true; }
    const char* Name() const override { return "opengl"; }
    void BeginFrame(const FrameSetup& setup) override;
    void DrawView(const FrameSetup& setup, const RenderView& view) override;
    void DrawUi(const FrameSetup& setup, const UiDrawList& list) override;
    void EndFrame(const FrameSetup& setup) override;
    Image ReadScreen(int screenWidth, int screenHeight) override;
    Image ReadTarget(const RenderTexture& target) override;
    void WriteText(const RenderTexture& target, const TextTextureDesc& desc) override;
    void Release(const std::vector<GpuResourceId>& ids) override;
    void Finish() override { glFinish(); }

private:
    void MakeCurrent();
    void EnsureSceneBuffers(int screenWidth, int screenHeight, const QualityLevel& quality);
    void DeleteSceneBuffers();
    void EnsureShadowMap(int size);
    GpuMesh* MeshFor(const Mesh& mesh);
    /// The mesh's shadow-pass triangles on the GPU, bound; the range to draw for `subMesh`
    /// (−1: the whole mesh).
    SubMesh BindShadowCaster(const Mesh& mesh, int subMesh);
    static void DeleteMesh(GpuMesh& m);
    GLuint TextureFor(const TextureRef& ref, const std::string& fallback);
    GLuint UploadTexture(const Texture& texture);
    GpuTarget* TargetFor(const RenderTexture& target);
    Program* ProgramFor(const Material& material, unsigned features);
    void BuildProgram(const Shader& shader, const std::vector<std::string>& keywords, unsigned features,
                      Program& built);
    void ApplyViewUniforms(Program& p, const FrameSetup& setup, const RenderView& view);
    void ApplyMaterial(Program& p, const Material& material, const FrameSetup& setup);
    void ApplyState(const ShaderDesc& desc);
    void DrawItems(const FrameSetup& setup, const RenderView& view, const std::vector<DrawItem>& items,
                   bool opaque);
    void DrawSky(const FrameSetup& setup, const RenderView& view);
    void DrawShadowMap(const RenderView& view);
    void ApplyAnisotropy(int level);
    /// Brings the frame's scene into the screen-sized buffer (once a frame, before the UI).
    void ResolveScene();
    /// Clears the scene buffer once a frame, before the first screen view.
    void ClearScene();
    static GLuint UiTexture(void* self, const UiDrawCommand& command);

    // Declared first so that it is destroyed last: the context has to outlive the other members
    // and the deletes in the destructor.
    std::unique_ptr<Surface> surface_;
    GlUiRenderer ui_;
    bool resolved_ = false;
    bool sceneCleared_ = false;
    std::uint64_t frame_ = 0;
    std::unordered_map<GpuResourceId, GpuMesh> meshes_;
    std::unordered_map<GpuResourceId, GpuTexture> textures_;
    std::unordered_map<GpuResourceId, GpuTarget> targets_;
    /// A program is a shader built with a set of the engine's features and of the keywords the
    /// shader declares. The keywords are bits in the shader's own order, so finding the program
    /// of a draw builds no string; a keyword past the 64th (no shader declares that many) is
    /// named in `moreKeywords`, which stays empty, and takes no memory, otherwise.
    struct ProgramKey {
        GpuResourceId shader = 0;
        unsigned features = 0;
        std::uint64_t keywords = 0;
        std::string moreKeywords;
        friend auto operator<=>(const ProgramKey&, const ProgramKey&) = default;
    };
    // Entries of a std::map stay where they are as others are added, so a Program pointer kept in
    // `boundTexturesOf_` or during a draw loop stays good.
    std::map<ProgramKey, Program> programs_;
    std::map<std::string, GLuint> defaults_;
    /// The depth-only programs of the shadow pass: [0] plain, [1] skinned.
    struct ShadowProgram {
        GLuint id = 0;
        GLint model = -1;
        GLint viewProjection = -1;
        GLint bones = -1;
    };
    ShadowProgram shadowPrograms_[2];
    GLuint shadowFbo_ = 0;
    GLuint shadowTexture_ = 0;
    int shadowSize_ = 0;
    GLuint emptyVao_ = 0;
    SceneBuffers scene_;
    std::uint64_t viewStamp_ = 0;
    bool anisotropySupported_ = false;
    int anisotropy_ = 1;
    int maxSamples_ = 0;
    /// The context draws on the CPU (Mesa's llvmpipe, softpipe and the like).
    bool softwareRasterizer_ = false;
    // The program and material whose textures are on the units now. Code that binds a texture
    // outside ApplyMaterial sets the program to null, so the next ApplyMaterial binds its textures
    // again.
    const Program* boundTexturesOf_ = nullptr;
    const Material* boundTexturesMaterial_ = nullptr;

    // Render state as last set.
    int blend_ = -1;
    // −1 stands for unknown, here and for blending and depth writes: it equals no value that
    // ApplyState compares with, so the next draw sets the state.
    int cull_ = -1;
    int depthWrite_ = -1;
    float depthOffset_ = -1.0f;
};

// Deletes act on the current context, so that is set first. Some names may be 0, from a target
// without depth or a program that did not build; OpenGL ignores those.
GlBackend::~GlBackend() {
    MakeCurrent();
    for (auto& [id, m] : meshes_) {
        DeleteMesh(m);
    }
    for (auto& [id, t] : textures_) {
        glDeleteTextures(1, &t.texture);
    }
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [key, p] : programs_) {
        glDeleteProgram(p.id);
    }
    for (auto& [name, t] : defaults_) {
        glDeleteTextures(1, &t);
    }
    for (ShadowProgram& sp : shadowPrograms_) {
        glDeleteProgram(sp.id);
    }
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &emptyVao_);
    DeleteSceneBuffers();
}

// Acts only when the backend owns its context and another one is current. In a window the context
// is the caller's and has to be current already.
void GlBackend::MakeCurrent() {
    if (surface_ && SDL_GL_GetCurrentContext() != surface_->context) {
        SDL_GL_MakeCurrent(surface_->window, surface_->context);
    }
}

// Sets up what later calls count on: the depth and winding rules, the default textures, the shadow
// programs and the UI programs. Needs a current context. False, with the reason in `error`, when
// one of these cannot be had; the backend must not be used then.
bool GlBackend::Start(std::string* error) {
    // epoxy gives the version as major × 10 + minor, so 3.3 is 33, and 21 is split by the division
    // and remainder into 2 and 1.
    if (epoxy_gl_version() < 33) {
        *error = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10) + ")";
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    // With less-or-equal a fragment at exactly the stored depth passes, so something drawn at the
    // far plane still shows where the depth is as cleared.
    glDepthFunc(GL_LEQUAL);
    // Meshes are wound clockwise seen from the front (Mesh.h).
    glFrontFace(GL_CW);
    // Rows are packed without padding. The default alignment of 4 would misread one-byte texels,
    // such as the alpha uploads, when the width is no multiple of 4: a row of 5 would be taken as
    // 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    anisotropySupported_ = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                           epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic") ||
                           epoxy_gl_version() >= 46;
    // A rasteriser on the CPU shades and filters every sample in software: multisampling of
    // any count, and anisotropic filtering of any degree, each cost several times a whole frame
    // there (the levels that asked for them drew at a tenth of the rate of the one below).
    // Such a context draws every level without both; the higher levels keep what still
    // costs little there (larger, softer shadows reaching further).
    if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        const std::string name(renderer);
        softwareRasterizer_ = name.find("llvmpipe") != std::string::npos ||
                              name.find("softpipe") != std::string::npos ||
                              name.find("Software Rasterizer") != std::string::npos;
    }
    if (softwareRasterizer_) {
        Log::Info("[Render] Drawing on a software rasteriser: no multisampling or anisotropic filtering");
        maxSamples_ = 0;
        anisotropySupported_ = false;
    }
    glGenVertexArrays(1, &emptyVao_);

    // One-texel textures stored by name. TextureFor looks up a property's default here when its
    // slot is empty, and white also serves for names not in the table.
    auto solid = [this](const char* name, Color32 c) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        // The default minifying filter wants mipmaps, and a texture without them counts as
        // incomplete and does not read as its colour, so the filter has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        defaults_[name] = t;
    };
    solid("white", Color32{255, 255, 255, 255});
    solid("black", Color32{0, 0, 0, 255});
    solid("grey", Color32{128, 128, 128, 255});
    solid("clear", Color32{0, 0, 0, 0});

    for (int skinned = 0; skinned < 2; ++skinned) {
        std::string log;
        ShadowProgram& sp = shadowPrograms_[skinned];
        sp.id = Link(ShadowVertexSource(skinned != 0), ShadowFragmentSource(), log);
        if (sp.id == 0) {
            *error = "the shadow program did not build: " + log;
            return false;
        }
        sp.model = glGetUniformLocation(sp.id, "hx_Model");
        sp.viewProjection = glGetUniformLocation(sp.id, "hx_ViewProjection");
        sp.bones = glGetUniformLocation(sp.id, "hx_Bones");
    }
    std::string log;
    GLuint uiProgram = Link(GlUiRenderer::VertexSource(), GlUiRenderer::FragmentSource(), log);
    if (uiProgram == 0) {
        *error = "the UI program did not build: " + log;
        return false;
    }
    GLuint solidProgram = Link(GlUiRenderer::VertexSource(), GlUiRenderer::SolidFragmentSource(), log);
    if (solidProgram == 0) {
        *error = "the plain UI program did not build: " + log;
        return false;
    }
    ui_.Start(uiProgram, solidProgram);
    return true;
}

// Resources --------------------------------------------------------------------------------------

void GlBackend::Release(const std::vector<GpuResourceId>& ids) {
    MakeCurrent();
    // An id does not say what it belongs to, so each table is tried; one that was never uploaded
    // is in none and passes quietly. Programs are not dropped here: they stay until the backend
    // goes.
    for (GpuResourceId id : ids) {
        if (auto it = meshes_.find(id); it != meshes_.end()) {
            DeleteMesh(it->second);
            meshes_.erase(it);
        }
        if (auto it = textures_.find(id); it != textures_.end()) {
            glDeleteTextures(1, &it->second.texture);
            textures_.erase(it);
        }
        if (auto it = targets_.find(id); it != targets_.end()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            targets_.erase(it);
        }
    }
    // A freed texture name may come back for another texture; forget what is bound.
    boundTexturesOf_ = nullptr;
    boundTexturesMaterial_ = nullptr;
}

// Finds or makes the mesh's GPU copy. The vertex array records the attribute layout and the index
// buffer once, on first use; after that only the contents are sent again, when the version
// differs. A version of 0 would read as already sent, so a mesh's versions must start above it.
GpuMesh* GlBackend::MeshFor(const Mesh& mesh) {
    GpuMesh& m = meshes_[mesh.Id()];
    if (m.vao == 0) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, uv2)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(5);
        glVertexAttribIPointer(5, 1, GL_UNSIGNED_BYTE, stride,
                               reinterpret_cast<void*>(offsetof(Vertex, bone)));
    }
    if (m.version != mesh.Version()) {
        // The index buffer binding belongs to the vertex array, so binding the array first is what
        // sends the indices below to this mesh's buffer and not to the last one's.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                     mesh.Vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        m.version = mesh.Version();
    }
    return &m;
}

void GlBackend::DeleteMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.shadowVao);
    glDeleteBuffers(1, &m.shadowIbo);
}

// MeshFor runs first because the shadow vertex array reads its vertex buffer, which has to exist
// and be up to date. The casting indices are worked out on the CPU, and again whenever the mesh's
// version changes. They refer to the same vertices, so no vertex is copied.
SubMesh GlBackend::BindShadowCaster(const Mesh& mesh, int subMesh) {
    GpuMesh* m = MeshFor(mesh);
    if (m->shadowVao == 0) {
        glGenVertexArrays(1, &m->shadowVao);
        glGenBuffers(1, &m->shadowIbo);
        glBindVertexArray(m->shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->shadowIbo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(5);
        glVertexAttribIPointer(5, 1, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(Vertex, bone)));
    }
    glBindVertexArray(m->shadowVao);
    if (m->shadowVersion != mesh.Version()) {
        std::vector<std::uint32_t> all;
        m->shadowRanges.clear();
        // Example: a mesh with a closed sub-mesh of 36 indices and an unconnected open one of 6
        // gives the ranges {0, 48}, {48, 36} and {84, 12}, as the open one's triangles are there
        // twice, once reversed.
        auto add = [&](SubMesh range) {
            std::vector<std::uint32_t> part = ShadowCasterIndices(mesh, range);
            m->shadowRanges.push_back(SubMesh{static_cast<std::uint32_t>(all.size()),
                                              static_cast<std::uint32_t>(part.size())});
            all.insert(all.end(), part.begin(), part.end());
        };
        add(SubMesh{0, static_cast<std::uint32_t>(mesh.Indices().size())});
        for (const SubMesh& s : mesh.SubMeshes()) {
            add(s);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)),
                     all.data(), GL_STATIC_DRAW);
        m->shadowVersion = mesh.Version();
    }
    // −1 picks entry 0, the whole mesh, and sub-mesh 2 picks entry 3. The caller has to pass a
    // sub-mesh that exists.
    return m->shadowRanges[static_cast<size_t>(subMesh + 1)];
}

// Returns the texture's GPU name, sending its pixels first if the version has moved on. An upload
// binds the texture on whichever unit is active, so callers bind what they need after this call.
GLuint GlBackend::UploadTexture(const Texture& texture) {
    GpuTexture& t = textures_[texture.Id()];
    if (t.texture == 0) {
        glGenTextures(1, &t.texture);
    }
    // A Deferred texture is drawn inside this block, at its first upload. That raises no version,
    // so the one stored at the end still matches.
    if (t.version != texture.Version()) {
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // Images are stored top row first; texture coordinate v = 0 is the bottom row.
        const Image& pixels = texture.Pixels();
        if (std::vector<std::uint8_t> alpha = WhiteTexelsAlpha(pixels); !alpha.empty()) {
            // White through and through, the texture is its alpha alone (the interface's glyph
            // atlases, megabytes each): one channel, read as white, is a quarter of the memory.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, pixels.Width(), pixels.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         alpha.data());
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        } else {
            Image flipped = pixels.FlippedVertically();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, flipped.Width(), flipped.Height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, flipped.Bytes().data());
            // Put back explicitly: the same texture object may have held an all-white image
            // before, and its swizzle outlasts a new glTexImage2D.
            const GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        switch (texture.Filter()) {
        case TextureFilter::Point:
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            break;
        case TextureFilter::Bilinear:
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            break;
        case TextureFilter::Trilinear:
        case TextureFilter::BilinearNearestMip:
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            texture.Filter() == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                                         : GL_LINEAR_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            t.mipmapped = true;
            if (anisotropySupported_) {
                glTexParameterf(GL_TEXTURE_2D, MAX_ANISOTROPY, static_cast<float>(anisotropy_));
            }
            break;
        }
        t.version = texture.Version();
    }
    return t.texture;
}

// Keeps the wanted degree for later uploads and, if it changed, sets it on the mipmapped textures
// already on the GPU. A level of 0 is taken as 1, which means no anisotropic filtering. Without
// support the degree is only noted.
void GlBackend::ApplyAnisotropy(int level) {
    level = std::max(1, level);
    if (level == anisotropy_ || !anisotropySupported_) {
        anisotropy_ = level;
        return;
    }
    anisotropy_ = level;
    for (auto& [id, t] : textures_) {
        if (t.mipmapped) {
            glBindTexture(GL_TEXTURE_2D, t.texture);
            glTexParameterf(GL_TEXTURE_2D, MAX_ANISOTROPY, static_cast<float>(anisotropy_));
        }
    }
    boundTexturesOf_ = nullptr;
}

// Makes the target's colour texture, framebuffer and optional depth buffer on first use. Later
// calls return them as they are, so size, wrap and depth are those of the first call. The colour
// texture is both what is drawn into and what materials and the UI sample.
GpuTarget* GlBackend::TargetFor(const RenderTexture& target) {
    GpuTarget& t = targets_[target.Id()];
    if (t.fbo == 0) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.Width(), target.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        GLint wrap = target.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        if (target.HasDepth()) {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width(), target.Height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        // A new target reads cleared (transparent black) until something draws into it.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | (target.HasDepth() ? GL_DEPTH_BUFFER_BIT : 0));
        boundTexturesOf_ = nullptr;
    }
    return &t;
}

// A texture wins over a render target, and a slot holding neither gets the named default. A
// released render target counts as neither, so its material falls back to the default instead of
// using a freed name.
GLuint GlBackend::TextureFor(const TextureRef& ref, const std::string& fallback) {
    if (const Texture* t = ref.AsTexture()) {
        return UploadTexture(*t);
    }
    if (const RenderTexture* rt = ref.AsRenderTexture()) {
        return TargetFor(*rt)->color;
    }
    auto it = defaults_.find(fallback);
    return it != defaults_.end() ? it->second : defaults_["white"];
}

// Programs ---------------------------------------------------------------------------------------

Program* GlBackend::ProgramFor(const Material& material, unsigned features) {
    const Shader& shader = material.GetShader();
    const std::vector<std::string>& declared = shader.Desc().keywords;
    // Example: a shader declaring A, B and C with a material enabling A and C sets bits 0 and 2,
    // so `keywords` is 5. The bit follows the shader's order, so for the first 64 the material's
    // order does not matter.
    ProgramKey key;
    key.shader = shader.Id();
    key.features = features;
    for (const std::string& k : material.EnabledKeywords()) {
        const auto at = std::find(declared.begin(), declared.end(), k);
        // A keyword the shader does not declare is not passed to its source either, so it is left
        // out of the key and such materials share one program.
        if (at == declared.end()) {
            continue;
        }
        const auto bit = static_cast<std::size_t>(at - declared.begin());
        if (bit < 64) {
            key.keywords |= std::uint64_t{1} << bit;
        } else {
            key.moreKeywords += k;
            key.moreKeywords += ' ';
        }
    }
    auto it = programs_.find(key);
    if (it == programs_.end()) {
        // The sources define the keywords in the material's (sorted) order.
        std::vector<std::string> keywords;
        for (const std::string& k : material.EnabledKeywords()) {
            if (shader.DeclaresKeyword(k)) {
                keywords.push_back(k);
            }
        }
        // A program that fails to build stays in the table, so it is reported once.
        it = programs_.emplace(std::move(key), Program{}).first;
        BuildProgram(shader, keywords, features, it->second);
    }
    return it->second.ok ? &it->second : nullptr;
}

// Links the program and looks up the places a draw will need, so drawing asks OpenGL for nothing
// by name. Texture units are fixed here once: a sampler's unit is a uniform and keeps its value in
// the program. On failure `ok` stays false, the locations stay −1 and the lists stay empty.
void GlBackend::BuildProgram(const Shader& shader, const std::vector<std::string>& keywords,
                             unsigned features, Program& built) {
    std::string log;
    built.id =
        Link(VertexSource(shader, keywords, features), FragmentSource(shader, keywords, features), log);
    if (built.id == 0) {
        Log::ErrorOnce("gl-shader-" + shader.Name(),
                       Format("[Render] The shader {0} did not build: {1}", shader.Name(), log));
        return;
    }
    built.ok = true;
    GLuint id = built.id;
    auto loc = [id](const char* name) { return glGetUniformLocation(id, name); };
    built.model = loc("hx_Model");
    built.normalMatrix = loc("hx_NormalMatrix");
    built.view = loc("hx_View");
    built.projection = loc("hx_Projection");
    built.viewProjection = loc("hx_ViewProjection");
    built.inverseViewProjection = loc("hx_InverseViewProjection");
    built.cameraPosition = loc("hx_CameraPosition");
    built.time = loc("hx_Time");
    built.mainLightDirection = loc("hx_MainLightDirection");
    built.mainLightColor = loc("hx_MainLightColor");
    built.ambient = loc("hx_AmbientColor");
    built.fogColor = loc("hx_FogColor");
    built.fogParams = loc("hx_FogParams");
    built.shadowMap = loc("hx_ShadowMap");
    built.shadowMatrix = loc("hx_ShadowMatrix");
    built.shadowParams = loc("hx_ShadowParams");

    built.lightCount = loc("hx_LightCount");
    built.lightPosition = loc("hx_LightPosition");
    built.lightColor = loc("hx_LightColor");
    built.lightSpot = loc("hx_LightSpot");

    built.bones = loc("hx_Bones");

    // glUniform1i writes to the program in use, so the new one is made current before its samplers
    // get their units.
    glUseProgram(id);
    GLint unit = 0;
    for (const ShaderProperty& prop : shader.Properties()) {
        Program::PropertySlot slot;
        slot.property = &prop;
        slot.location = loc(prop.name.c_str());
        if (prop.type == ShaderPropertyType::Texture) {
            slot.scaleOffset = loc((prop.name + "_ST").c_str());
            // Units go only to samplers that the linked program uses. With three texture
            // properties of which the second is unused, the first gets 0, the second keeps −1 and
            // the third gets 1; global textures count on from there.
            if (slot.location >= 0) {
                slot.unit = unit++;
                glUniform1i(slot.location, slot.unit);
            }
        }
        built.properties.push_back(slot);
    }
    // Uniforms the source declares itself, not the engine's nor properties: global values.
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), sizeof(name), &length, &size, &type, name);
        std::string n(name, static_cast<size_t>(length));
        // OpenGL lists an array as name[0], so this leaves arrays out of the globals, along with
        // the hx_ uniforms looked up one by one above.
        if (n.rfind("hx_", 0) == 0 || n.find('[') != std::string::npos) {
            continue;
        }
        bool isProperty = false;
        for (const ShaderProperty& prop : shader.Properties()) {
            if (n == prop.name || n == prop.name + "_ST") {
                isProperty = true;
            }
        }
        if (isProperty) {
            continue;
        }
        Program::GlobalSlot g{n, loc(n.c_str()), type, -1};
        if (type == GL_SAMPLER_2D) {
            g.unit = unit++;
            glUniform1i(g.location, g.unit);
        }
        built.globals.push_back(g);
    }
    if (built.shadowMap >= 0) {
        glUniform1i(built.shadowMap, SHADOW_UNIT);
    }
}

// Sends what is the same for a whole view, once per program: the stamp ends repeated calls early.
// The program has to be in use. At the end the program's material is forgotten, so the next
// ApplyMaterial sends all values and binds all textures again, which is also when changed textures
// get uploaded.
void GlBackend::ApplyViewUniforms(Program& p, const FrameSetup& setup, const RenderView& view) {
    if (p.viewStamp == viewStamp_) {
        return;
    }
    p.viewStamp = viewStamp_;
    Matrix4 vp = view.projection * view.view;
    SetMatrix(p.view, view.view);
    SetMatrix(p.projection, view.projection);
    SetMatrix(p.viewProjection, vp);
    SetMatrix(p.inverseViewProjection, glm::inverse(vp));
    SetVec3(p.cameraPosition, view.cameraPosition);
    SetVec4(p.time, Vector4(setup.gameTime, setup.realTime, 0, 0));
    if (view.hasMainLight) {
        SetVec3(p.mainLightDirection, -Normalized(view.mainLight.direction));
        SetVec3(p.mainLightColor, view.mainLight.color);
    } else {
        SetVec3(p.mainLightDirection, Vector3(0, 1, 0));
        SetVec3(p.mainLightColor, Vector3(0.0f));
    }
    SetVec3(p.ambient, Vector3(view.ambient.r, view.ambient.g, view.ambient.b));
    SetVec4(p.fogColor, Vector4(view.fogColor.r, view.fogColor.g, view.fogColor.b, 1));
    SetVec3(p.fogParams, Vector3(view.fogStart, view.fogEnd, view.fog ? 1.0f : 0.0f));
    if (view.shadows) {
        // World units per shadow-map texel: the map spans two clip units across.
        Vector3 across = Vector3(glm::inverse(view.shadowViewProjection)[0]);
        // Column 0 of the inverse is the world-space step for one clip unit across. If that step
        // is 40 units long and the map has 2048 texels, a texel covers 40 × 2 / 2048, about 0.039
        // units.
        float worldTexel = Magnitude(across) * 2.0f / static_cast<float>(view.shadowResolution);
        SetMatrix(p.shadowMatrix, view.shadowViewProjection);
        SetVec4(p.shadowParams,
                Vector4(1.0f, view.shadowStrength, worldTexel, view.softShadows ? 1.0f : 0.0f));
    } else {
        SetVec4(p.shadowParams, Vector4(0.0f));
    }
    int n = static_cast<int>(view.lights.size());
    if (p.lightCount >= 0) {
        glUniform1i(p.lightCount, n);
    }
    if (n > 0) {
        // Each light is spread over three vec4s at the same index: position with range, colour
        // with the inner cosine, direction with the outer cosine. A light that is not a spot gets
        // −2, below any cosine, so no direction can fall outside its cone.
        std::vector<Vector4> pos, col, spot;
        for (const ViewLight& l : view.lights) {
            pos.emplace_back(l.position, l.range);
            col.emplace_back(l.color, l.cosInner);
            spot.emplace_back(Normalized(l.direction), l.type == LightType::Spot ? l.cosOuter : -2.0f);
        }
        if (p.lightPosition >= 0) {
            glUniform4fv(p.lightPosition, n, glm::value_ptr(pos[0]));
        }
        if (p.lightColor >= 0) {
            glUniform4fv(p.lightColor, n, glm::value_ptr(col[0]));
        }
        if (p.lightSpot >= 0) {
            glUniform4fv(p.lightSpot, n, glm::value_ptr(spot[0]));
        }
    }
    // Values are read by name and cut to the uniform's type: a vec2 takes x and y. Types with no
    // case below, samplers among them, are passed over.
    for (const Program::GlobalSlot& g : p.globals) {
        if (setup.globals == nullptr) {
            break;
        }
        switch (g.type) {
        case GL_FLOAT:
            glUniform1f(g.location, setup.globals->GetFloat(g.name));
            break;
        case GL_INT:
            glUniform1i(g.location, static_cast<int>(setup.globals->GetFloat(g.name)));
            break;
        case GL_FLOAT_VEC2: {
            Vector4 v = setup.globals->GetVector(g.name);
            glUniform2f(g.location, v.x, v.y);
            break;
        }
        case GL_FLOAT_VEC3: {
            Vector4 v = setup.globals->GetVector(g.name);
            glUniform3f(g.location, v.x, v.y, v.z);
            break;
        }
        case GL_FLOAT_VEC4:
            SetVec4(g.location, setup.globals->GetVector(g.name));
            break;
        default:
            break;
        }
    }
    // Global textures are bound with the material's textures (ApplyMaterial).
    p.material = nullptr;
}

// Values and textures are tracked apart because OpenGL keeps them apart. Values live in the
// program and last until it gets another material or the material's version changes. Texture
// bindings are shared by all programs and are stale once another program or material has bound its
// own. So two programs taking turns, each with its own unchanged material, have textures bound
// again but no values sent. The program has to be in use.
void GlBackend::ApplyMaterial(Program& p, const Material& material, const FrameSetup& setup) {
    bool valuesChanged = p.material != &material || p.materialVersion != material.Version();
    bool texturesStale = boundTexturesOf_ != &p || boundTexturesMaterial_ != &material || valuesChanged;
    if (!valuesChanged && !texturesStale) {
        return;
    }
    for (const Program::PropertySlot& slot : p.properties) {
        const ShaderProperty& prop = *slot.property;
        if (prop.type == ShaderPropertyType::Texture) {
            if (slot.unit >= 0 && texturesStale) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot.unit));
                glBindTexture(GL_TEXTURE_2D, TextureFor(material.GetTexture(prop.name), prop.defaultTexture));
            }
            if (valuesChanged) {
                SetVec4(slot.scaleOffset, material.GetTextureScaleOffset(prop.name));
            }
            continue;
        }
        if (!valuesChanged || slot.location < 0) {
            continue;
        }
        switch (prop.type) {
        case ShaderPropertyType::Float:
            glUniform1f(slot.location, material.GetFloat(prop.name));
            break;
        case ShaderPropertyType::Int:
            glUniform1i(slot.location, material.GetInt(prop.name));
            break;
        default:
            SetVec4(slot.location, material.GetVector(prop.name));
            break;
        }
    }
    if (texturesStale && setup.globals != nullptr) {
        for (const Program::GlobalSlot& g : p.globals) {
            if (g.unit >= 0) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(g.unit));
                glBindTexture(GL_TEXTURE_2D, TextureFor(setup.globals->GetTexture(g.name), "black"));
            }
        }
    }
    // Unit 0 is left active, as code that binds a texture in order to change it does not choose a
    // unit.
    glActiveTexture(GL_TEXTURE0);
    p.material = &material;
    p.materialVersion = material.Version();
    boundTexturesOf_ = &p;
    boundTexturesMaterial_ = &material;
}

// Sends only the state that differs from the cached one. The cache holds only if code that changes
// this state elsewhere writes the new value to the field or sets it to −1.
void GlBackend::ApplyState(const ShaderDesc& desc) {
    int blend = static_cast<int>(desc.blend);
    if (blend != blend_) {
        blend_ = blend;
        switch (desc.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::AlphaBlend:
            glEnable(GL_BLEND);
            // Colour is mixed by source alpha, while alpha itself uses factor ONE and so adds up
            // as coverage: 0.5 over 0.5 gives 0.5 + 0.5 × 0.5 = 0.75. With source alpha there too
            // it would stay at 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        }
    }
    int cull = static_cast<int>(desc.cull);
    if (cull != cull_) {
        cull_ = cull;
        if (desc.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(desc.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    int depthWrite = desc.depthWrite ? 1 : 0;
    if (depthWrite != depthWrite_) {
        depthWrite_ = depthWrite;
        glDepthMask(desc.depthWrite ? GL_TRUE : GL_FALSE);
    }
    if (desc.depthOffset != depthOffset_) {
        depthOffset_ = desc.depthOffset;
        if (desc.depthOffset != 0.0f) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Negated, so a positive offset in the shader's description brings the surface nearer
            // to the viewer and lets it win over one at the same depth.
            glPolygonOffset(-desc.depthOffset, -desc.depthOffset);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
}

// Frames and views -------------------------------------------------------------------------------

void GlBackend::DeleteSceneBuffers() {
    // In direct mode `fbo` is the same name as `finalFbo`, so it is left to the line that deletes
    // that one.
    if (!scene_.direct) {
        glDeleteFramebuffers(1, &scene_.fbo);
    }
    if (scene_.samples > 0) {
        glDeleteRenderbuffers(1, &scene_.colorBuffer);
    } else {
        glDeleteTextures(1, &scene_.colorBuffer);
    }
    glDeleteRenderbuffers(1, &scene_.depthBuffer);
    glDeleteFramebuffers(1, &scene_.resolveFbo);
    glDeleteTextures(1, &scene_.resolveTexture);
    glDeleteFramebuffers(1, &scene_.finalFbo);
    glDeleteTextures(1, &scene_.finalTexture);
    // Going back to the defaults also clears `finalDrawn`, so ReadScreen reads nothing until a
    // frame has been resolved into new buffers.
    scene_ = SceneBuffers{};
}

// Does nothing while size, scale and sample count are unchanged; otherwise all buffers are dropped
// and made anew. Example: a 1920 × 1080 screen at scale 0.75 with 4 samples gets a multisampled
// buffer of 1440 × 810, one of the same size to resolve into, and a final one of 1920 × 1080.
void GlBackend::EnsureSceneBuffers(int screenWidth, int screenHeight, const QualityLevel& quality) {
    float scale = Clamp(quality.renderScale, 0.25f, 2.0f);
    int w = std::max(1, static_cast<int>(std::lround(screenWidth * scale)));
    int h = std::max(1, static_cast<int>(std::lround(screenHeight * scale)));
    // Cut to what the context can do before the comparison below, so asking for 8 where 4 is the
    // limit does not rebuild the buffers every frame. One sample is the same as none and becomes
    // 0.
    int samples = std::min(quality.antiAliasing, maxSamples_);
    if (samples < 2) {
        samples = 0;
    }
    if (scene_.fbo != 0 && scene_.width == w && scene_.height == h && scene_.samples == samples &&
        scene_.finalWidth == screenWidth && scene_.finalHeight == screenHeight) {
        return;
    }
    DeleteSceneBuffers();
    scene_.width = w;
    scene_.height = h;
    scene_.samples = samples;
    // Leaves the new framebuffer bound, which the code after its calls counts on when it attaches
    // depth or clears.
    auto colourTarget = [](GLuint& fbo, GLuint& tex, int tw, int th) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    };
    scene_.finalWidth = screenWidth;
    scene_.finalHeight = screenHeight;
    if (samples == 0 && w == screenWidth && h == screenHeight) {
        // Full resolution without multisampling: a copy of the scene into the screen buffer
        // would change no pixel, and on a software rasteriser it also waits for the scene to be
        // drawn before the UI can be queued behind it.
        scene_.direct = true;
        colourTarget(scene_.finalFbo, scene_.finalTexture, screenWidth, screenHeight);
        scene_.fbo = scene_.finalFbo;
        glGenRenderbuffers(1, &scene_.depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, scene_.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::ErrorOnce("gl-scene-buffer", "[Render] The scene buffer is incomplete");
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        boundTexturesOf_ = nullptr;
        return;
    }
    glGenFramebuffers(1, &scene_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glGenRenderbuffers(1, &scene_.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_.depthBuffer);
    if (samples > 0) {
        glGenRenderbuffers(1, &scene_.colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, scene_.colorBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_.colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, scene_.depthBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    } else {
        glGenTextures(1, &scene_.colorBuffer);
        glBindTexture(GL_TEXTURE_2D, scene_.colorBuffer);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_.colorBuffer, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, scene_.depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::ErrorOnce("gl-scene-buffer", "[Render] The scene buffer is incomplete");
    }
    // These come after the depth attachment and the check above, because colourTarget binds
    // another framebuffer.
    if (samples > 0) {
        colourTarget(scene_.resolveFbo, scene_.resolveTexture, w, h);
    }
    colourTarget(scene_.finalFbo, scene_.finalTexture, screenWidth, screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    boundTexturesOf_ = nullptr;
}

// Makes a square depth texture with a framebuffer of its own, and again only when the size
// changes. On the first call the names are 0 and the deletes do nothing.
void GlBackend::EnsureShadowMap(int size) {
    if (shadowTexture_ != 0 && shadowSize_ == size) {
        return;
    }
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    shadowSize_ = size;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup in the shader then gives whether its reference depth is at most the stored one, not
    // the depth itself. With linear filtering the answers of neighbouring texels may be blended,
    // which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, and in OpenGL 3.3 a framebuffer is incomplete while its draw
    // or read buffer names a missing one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    boundTexturesOf_ = nullptr;
}

// Fills the map with the depth of the view's casters as seen from the light. It sets OpenGL state
// directly and writes the cache fields alongside, so ApplyState still knows what is set when the
// opaque queue follows. It leaves its own framebuffer and viewport in place, which DrawView then
// replaces.
void GlBackend::DrawShadowMap(const RenderView& view) {
    EnsureShadowMap(view.shadowResolution);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear obeys the depth mask: were it still off from a transparent draw, the old depths
    // would stay.
    glDepthMask(GL_TRUE);
    depthWrite_ = 1;
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    blend_ = static_cast<int>(BlendMode::Opaque);
    // Faces turned away from the light are culled: closed parts leave the same map without
    // them, and open ones are sent with both windings so they shadow from either side
    // (ShadowCasterIndices.h).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    cull_ = static_cast<int>(CullMode::Back);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, by 1.5 times the slope plus 3 of the smallest
    // depth steps, so a lit surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depthOffset_ = -1.0f;
    int bound = -1;
    for (const DrawItem& d : view.shadowCasters) {
        int which = d.bones != nullptr ? 1 : 0;
        const ShadowProgram& sp = shadowPrograms_[which];
        // The light's matrix is a uniform of each program, so it is sent whenever the program
        // changes. Starting from −1 makes the first caster do it.
        if (which != bound) {
            glUseProgram(sp.id);
            SetMatrix(sp.viewProjection, view.shadowViewProjection);
            bound = which;
        }
        const SubMesh s = BindShadowCaster(*d.mesh, d.subMesh);
        SetBones(sp.bones, d);
        SetMatrix(sp.model, d.model);
        // With an index buffer bound, the last argument is an offset in bytes: a start of 48 gives
        // 48 × 4 = 192.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(s.indexStart) * sizeof(std::uint32_t)));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Readies the buffers and resets the per-frame flags, so it has to come before the frame's views
// and UI. With no quality level given, the buffers and anisotropy of the last frame stay.
void GlBackend::BeginFrame(const FrameSetup& setup) {
    MakeCurrent();
    resolved_ = false;
    frame_ = setup.frame;
    if (setup.quality != nullptr) {
        EnsureSceneBuffers(setup.screenWidth, setup.screenHeight, *setup.quality);
        ApplyAnisotropy(setup.quality->anisotropy);
    }
    // The scene buffer is cleared when the first screen view comes: a frame of UI alone
    // (a menu) then costs one clear of the screen buffer instead of a clear and a copy.
    sceneCleared_ = false;
}

// Clears the whole buffer even if the view clears for itself, since a view that clears only depth,
// or nothing, would otherwise show the last frame's pixels.
void GlBackend::ClearScene() {
    if (sceneCleared_) {
        return;
    }
    sceneCleared_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, scene_.width, scene_.height);
    glDepthMask(GL_TRUE);
    depthWrite_ = 1;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// DrawView calls this twice on the same list, for the opaque and then the transparent part; the
// list's order is kept. For each draw the program is chosen and put in use first, because view
// values, material, bones and matrices are all written to the program in use. A draw whose program
// did not build is left out.
void GlBackend::DrawItems(const FrameSetup& setup, const RenderView& view, const std::vector<DrawItem>& items,
                          bool opaque) {
    Program* current = nullptr;
    GLuint currentId = 0;
    const unsigned viewFeatures = view.lights.empty() ? 0u : ShaderFeature::LIGHTS;
    for (const DrawItem& d : items) {
        if ((d.queue < TRANSPARENT_QUEUE) != opaque) {
            continue;
        }
        unsigned features = viewFeatures;
        if (view.fog && d.fogged) {
            features |= ShaderFeature::FOG;
        }
        if (view.shadows && d.receiveShadows) {
            features |= ShaderFeature::SHADOWS | (view.softShadows ? ShaderFeature::SOFT_SHADOWS : 0u);
        }
        if (d.bones != nullptr) {
            features |= ShaderFeature::SKINNED;
        }
        Program* p = ProgramFor(*d.material, features);
        if (p == nullptr) {
            continue;
        }
        if (p != current) {
            current = p;
            if (p->id != currentId) {
                glUseProgram(p->id);
                currentId = p->id;
            }
            ApplyViewUniforms(*p, setup, view);
        }
        ApplyState(d.material->GetShader().Desc());
        ApplyMaterial(*p, *d.material, setup);
        SetBones(p->bones, d);
        SetMatrix(p->model, d.model);
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling:
        // with x doubled, the normal (1, 1, 0) has to turn towards (0.5, 1, 0), where the plain
        // matrix would give (2, 1, 0). Skinned draws get none sent.
        if (p->normalMatrix >= 0 && d.bones == nullptr) {
            glm::mat3 n = glm::inverseTranspose(glm::mat3(d.model));
            glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(n));
        }

        GpuMesh* m = MeshFor(*d.mesh);
        // Here the sub-mesh has to be a real index; −1 for the whole mesh is understood only by
        // BindShadowCaster.
        const SubMesh& s = d.mesh->SubMeshes()[static_cast<size_t>(d.subMesh)];
        glBindVertexArray(m->vao);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(s.indexStart) * sizeof(std::uint32_t)));
    }
}

// Runs after the opaque items and before the transparent ones, so the depth test can reject sky
// behind solid things while transparent ones blend over it. If the sky's program did not build,
// the fog colour that DrawView cleared to is what shows. The three vertices carry no data, so the
// shader has to place them by their number.
void GlBackend::DrawSky(const FrameSetup& setup, const RenderView& view) {
    if (view.clear != CameraClear::Sky || view.sky == nullptr) {
        return;
    }
    Program* p = ProgramFor(*view.sky, 0u);
    if (p == nullptr) {
        return;
    }
    glUseProgram(p->id);
    ApplyViewUniforms(*p, setup, view);
    ApplyState(view.sky->GetShader().Desc());
    ApplyMaterial(*p, *view.sky, setup);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws one camera. The shadow map comes first, as it is drawn into a framebuffer of its own; then
// the target or the scene buffer is bound, cleared and drawn. Raising the stamp makes each program
// take this view's uniforms on its first use.
void GlBackend::DrawView(const FrameSetup& setup, const RenderView& view) {
    MakeCurrent();
    ++viewStamp_;
    if (view.target == nullptr && (scene_.fbo == 0 || scene_.finalWidth != setup.screenWidth ||
                                   scene_.finalHeight != setup.screenHeight)) {
        if (setup.quality != nullptr) {
            EnsureSceneBuffers(setup.screenWidth, setup.screenHeight, *setup.quality);
        }
    }
    if (view.shadows && !view.shadowCasters.empty()) {
        DrawShadowMap(view);
    }
    if (view.shadows) {
        if (shadowTexture_ == 0) {
            EnsureShadowMap(view.shadowResolution);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glClear(GL_DEPTH_BUFFER_BIT);
        } else if (view.shadowCasters.empty()) {
            // The map still holds the casters of an earlier view; cleared to the farthest depth,
            // it shadows nothing.
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glDepthMask(GL_TRUE);
            depthWrite_ = 1;
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glActiveTexture(GL_TEXTURE0);
    }

    bool hasDepth = true;
    if (view.target != nullptr) {
        GpuTarget* t = TargetFor(*view.target);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glViewport(0, 0, view.target->Width(), view.target->Height());
        hasDepth = view.target->HasDepth();
    } else {
        ClearScene();
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
        glViewport(0, 0, scene_.width, scene_.height);
    }
    if (hasDepth) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_TRUE);
    depthWrite_ = 1;
    GLbitfield clearBits = 0;
    Color clearColor = view.background;
    switch (view.clear) {
    case CameraClear::Sky:
        clearBits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        clearColor = view.fogColor;
        break;
    case CameraClear::SolidColor:
        clearBits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClear::DepthOnly:
        clearBits = GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClear::Nothing:
        break;
    }
    if (clearBits != 0) {
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        glClear(clearBits);
    }
    DrawItems(setup, view, view.items, true);
    DrawSky(setup, view);
    DrawItems(setup, view, view.items, false);
    glBindVertexArray(0);
    // Back on, because the shadow pass of the next view counts on the test and does not switch it
    // on.
    glEnable(GL_DEPTH_TEST);
}

// Given to the UI renderer to find a command's texture; `self` is the backend that DrawUi passed
// along. Textures are uploaded here when new or changed, as for materials. A command that never
// asked for a texture gets white, which leaves its vertex colours as they are.
GLuint GlBackend::UiTexture(void* self, const UiDrawCommand& command) {
    auto* backend = static_cast<GlBackend*>(self);
    if (const Texture* t = command.texture.AsTexture()) {
        return backend->UploadTexture(*t);
    }
    if (const RenderTexture* rt = command.texture.AsRenderTexture()) {
        return backend->TargetFor(*rt)->color;
    }
    // A texture asked for but gone (a released render target) draws nothing.
    if (command.wantsTexture) {
        return 0;
    }
    auto white = backend->defaults_.find("white");
    return white != backend->defaults_.end() ? white->second : 0;
}

// Does its work on the first call of a frame, from DrawUi or, without UI, from EndFrame. Unless
// the scene is direct, a screen view drawn after that would be missing from the final buffer, so
// the views have to come before the UI.
void GlBackend::ResolveScene() {
    if (resolved_ || scene_.fbo == 0) {
        return;
    }
    resolved_ = true;
    scene_.finalDrawn = true;
    if (!sceneCleared_) {
        // No camera drew on the screen this frame.
        glBindFramebuffer(GL_FRAMEBUFFER, scene_.finalFbo);
        glViewport(0, 0, scene_.finalWidth, scene_.finalHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    if (scene_.direct) {
        return;
    }
    GLuint source = scene_.fbo;
    // OpenGL cannot scale while it resolves samples, so they are first resolved into a buffer of
    // the same size, and that one is then scaled.
    if (scene_.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.resolveFbo);
        glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = scene_.resolveFbo;
    }
    bool scaled = scene_.width != scene_.finalWidth || scene_.height != scene_.finalHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.finalFbo);
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.finalWidth, scene_.finalHeight,
                      GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    scene_.finalDrawn = true;
}

// Draws one canvas into the screen-sized buffer. Lists have to come in painter's order, as each
// goes over what is already there. Without scene buffers, as before the first frame with a quality
// level, it does nothing.
void GlBackend::DrawUi(const FrameSetup& /*setup*/, const UiDrawList& list) {
    MakeCurrent();
    if (scene_.fbo == 0) {
        return;
    }
    // The UI is drawn at the screen's resolution, over the scaled and resolved scene.
    ResolveScene();
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.finalFbo);
    ui_.Draw(list, scene_.finalWidth, scene_.finalHeight, frame_, &GlBackend::UiTexture, this);
    // The 3D state cache no longer matches what the UI pass set.
    blend_ = -1;
    cull_ = -1;
    depthWrite_ = -1;
    boundTexturesOf_ = nullptr;
}

// Resolves the scene itself for frames without UI. With a surface nothing is presented, and the
// picture stays in the final buffer for ReadScreen.
void GlBackend::EndFrame(const FrameSetup& setup) {
    MakeCurrent();
    if (scene_.fbo == 0) {
        return;
    }
    ResolveScene();
    ui_.Sweep(frame_);
    if (!surface_) {
        // In the window: the platform swaps the back buffer after the frame.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.finalFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, scene_.finalWidth, scene_.finalHeight, 0, 0, setup.screenWidth,
                          setup.screenHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the last resolved frame, and only if its size is the one asked for; otherwise the caller
// gets a new image of that size with nothing read into it. OpenGL gives the bottom row first and
// images keep the top row first, hence the flip.
Image GlBackend::ReadScreen(int screenWidth, int screenHeight) {
    MakeCurrent();
    if (!scene_.finalDrawn || scene_.finalWidth != screenWidth || scene_.finalHeight != screenHeight) {
        return Image(screenWidth, screenHeight);
    }
    Image img(screenWidth, screenHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.finalFbo);
    glReadPixels(0, 0, screenWidth, screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, img.Bytes().data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img.FlippedVertically();
}

// A target that nothing has used yet is made by this call and reads as transparent black.
Image GlBackend::ReadTarget(const RenderTexture& target) {
    MakeCurrent();
    GpuTarget* t = TargetFor(target);
    Image img(target.Width(), target.Height());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, img.Bytes().data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img.FlippedVertically();
}

// Draws the text on the CPU and copies it over the target's whole colour texture. The image is
// made before the target is touched, so when no text can be drawn the target keeps what it had.
void GlBackend::WriteText(const RenderTexture& target, const TextTextureDesc& desc) {
    MakeCurrent();
    std::string error;
    Image pixels = RasterizeText(desc, target.Width(), target.Height(), &error);
    if (pixels.IsEmpty()) {
        Log::ErrorOnce("text-raster", Format("[TextTexture] No text drawn: {0}", error));
        return;
    }
    GpuTarget* t = TargetFor(target);
    Image flipped = pixels.FlippedVertically();
    glBindTexture(GL_TEXTURE_2D, t->color);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    flipped.Bytes().data());
    boundTexturesOf_ = nullptr;
}

} // namespace

// Off screen the backend opens and owns a hidden context; otherwise the caller's context has to be
// current already. Null on failure, with the reason in `error` if that was given.
std::unique_ptr<RenderBackend> CreateGlBackend(bool offscreen, std::string* error) {
    // Open and Start write through their pointer without testing it, so they get this string, and
    // the caller's, which may be null, is filled afterwards.
    std::string reason;
    std::unique_ptr<Surface> surface;
    if (offscreen) {
        surface = std::make_unique<Surface>();
        if (!surface->Open(&reason)) {
            if (error != nullptr) {
                *error = reason;
            }
            return nullptr;
        }
    } else if (SDL_GL_GetCurrentContext() == nullptr) {
        if (error != nullptr) {
            *error = "no OpenGL context is current";
        }
        return nullptr;
    }
    auto backend = std::make_unique<GlBackend>(std::move(surface));
    if (!backend->Start(&reason)) {
        if (error != nullptr) {
            *error = reason;
        }
        return nullptr;
    }
    return backend;
}

} // namespace Engine::Detail
