#pragma once
namespace mu {
// The whole program behind main(): parses the command line and runs the chosen mode.
int RunApp(int argc, char** argv);
}  // namespace mu
