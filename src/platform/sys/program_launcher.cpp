/*
 * Checks that a path is an executable regular file, then spawns it with the caller's environment
 * and hands its process id to a detached thread that reaps it.
 */
#include "platform/sys/program_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/basic/error.h"

extern char** environ;

namespace tavora::sys {

void startProgram(const std::filesystem::path& program) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(program, error)) {
        throw basic::Error(basic::err::FileNotFound, "File not found: " + program.string());
    }
    if (::access(program.c_str(), X_OK) != 0) {
        throw basic::Error(basic::err::InvalidProcedureCall,
                           "Not a program that can be started: " + program.string());
    }
    // argv needs writable characters, hence the copy; the path is its first entry and a null ends
    // the list.
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    const int result = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawn returns the error number itself rather than setting errno.
    if (result != 0) {
        throw basic::Error(basic::err::InvalidProcedureCall,
                           "Could not start " + path + ": " + std::strerror(result));
    }
    // Nobody waits for the program; a watcher collects it when it ends, so
    // that no finished process lingers.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
}

}  // namespace tavora::sys
