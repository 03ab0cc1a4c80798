/*
 * Carries out the preference store's file operations with POSIX calls and std::filesystem,
 * reporting failures as error codes. Replacing a file durably takes two calls in order:
 * WriteDurably syncs the new contents, then Rename moves them into place and tries to sync the
 * directory.
 */
#include "engine/prefs/PrefsFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Engine {

namespace {

// Call it straight after the failing call, before another one can change errno. In a return
// statement the code is built before a Descriptor's destructor closes anything.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

/// Closes a descriptor on every path out of a function.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    /// Closes now and reports the result: a failed close can be the only sign of a lost write.
    std::error_code Close() {
        int fd = fd_;
        // Cleared before closing so that the destructor does not close the same number again, when
        // it might already belong to another file.
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : LastError();
    }

private:
    int fd_;
};

} // namespace

std::error_code PrefsFileSystem::ReadAll(const std::filesystem::path& file, std::string& contents) {
    contents.clear();
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        return LastError();
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        if (n == 0) {
            return {};
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
}

std::error_code PrefsFileSystem::WriteDurably(const std::filesystem::path& file, std::string_view contents) {
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        return LastError();
    }
    const char* p = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t n = ::write(fd.Get(), p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        // A write may take fewer bytes than asked: if 4 of 10 are written, p moves on by 4 and 6
        // are left for the next round.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd.Get()) != 0) {
        return LastError();
    }
    return fd.Close();
}

std::error_code PrefsFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return LastError();
    }
    std::filesystem::path dir = to.parent_path();
    // A bare file name has an empty parent path, which stands for the current directory.
    Descriptor dirFd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() >= 0) {
        // The rename has happened either way; a directory that cannot be synced only loses
        // the guarantee against power loss, not the new file.
        ::fsync(dirFd.Get());
    }
    return {};
}

std::error_code PrefsFileSystem::Remove(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return ec;
}

std::error_code PrefsFileSystem::CreateDirectories(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!dir.empty()) {
        std::filesystem::create_directories(dir, ec);
    }
    return ec;
}

bool PrefsFileSystem::Exists(const std::filesystem::path& file) {
    std::error_code ec;
    // The link itself is examined and not its target, so a dangling symbolic link still counts as
    // an existing name.
    return std::filesystem::exists(std::filesystem::symlink_status(file, ec));
}

std::shared_ptr<PrefsFileSystem> PrefsFileSystem::Real() {
    // Created on first use and shared by all callers.
    static const std::shared_ptr<PrefsFileSystem> real = std::make_shared<PrefsFileSystem>();
    return real;
}

} // namespace Engine
