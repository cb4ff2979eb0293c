#pragma once

namespace kv::app {

// The application object: prepares Qt and the user profile, lets only one
// copy of the program run, loads the companion library and runs the main
// window until it closes.
class CCalcrestEmulatorApp {
  public:
    // The program's exit code: 0 also when another copy runs (it has been
    // brought to the front); 1 when the single-instance lock cannot be made
    // or the companion library cannot be loaded (an error box has said why).
    int InitInstance(int argc, char** argv);
};

}  // namespace kv::app
