#pragma once
/// The platform's text input: while it is on, the window delivers typed text (composed
/// characters, from the keyboard layout and input methods) to the input system's text
/// listeners; while it is off, keys are only keys. Input fields turn it on for the length of an
/// edit. Headless (no window) it keeps only the state, so a test can see that an edit started it.
/// Main thread only.

namespace Engine::Platform {

class TextInput {
public:
    /// Nested edits count: text input stays on until every Start has its Stop.
    static void Start();
    static void Stop();
    static bool IsActive();
    /// Starts and stops so far (tests).
    static int StartCount();
    static int StopCount();
};

} // namespace Engine::Platform
