// kv770lt-emulator: the calculator on the desktop.
#include <cstdio>
#include <string>

#include "app/CCalcrestEmulatorApp.h"
#include "app/DisplayCheck.h"

// Prints the reason and exits with 1 when MissingDisplayReason gives one, before the application
// object is built; otherwise InitInstance's result is the exit code.
int main(int argc, char** argv) {
    if (const std::string missing = kv::app::MissingDisplayReason(); !missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    kv::app::CCalcrestEmulatorApp theApp;
    return theApp.InitInstance(argc, argv);
}
