// Process-level services: the modal notice of the fatal-error road, the count of allocated
// memory shown by the debug overlay, the working directory, and standard output.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Shows a modal notice (serious = error form) and waits for the user to dismiss it. Without a
// display server it writes to standard error only. Tests replace it with SetNoticeHandler.
void Notify(const std::string& text, bool serious);
void SetNoticeHandler(std::function<void(const std::string&, bool)> handler);

int64_t AllocatedMemory();  // bytes the program's heap has in use

// Changes to the folder that holds the running executable; false when it cannot be found.
bool ChangeToExecutableFolder();

void Print(const std::string& text);  // a line on standard output

// Hooks run once, newest first, before the process ends on the fatal-error road or through
// EndProcess (the audio device registers one so that it is closed before the process exits).
void AtProcessEnd(std::function<void()> hook);
void RunProcessEndHooks();
[[noreturn]] void EndProcess(int status);

}  // namespace platform
