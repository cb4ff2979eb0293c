// kv770lt-emulator: the calculator on the desktop.
#include "app/CCalcrestEmulatorApp.h"

int main(int argc, char** argv) {
    kv::app::CCalcrestEmulatorApp theApp;
    return theApp.InitInstance(argc, argv);
}
