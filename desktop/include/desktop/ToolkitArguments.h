// The command line both programs hand the toolkit: the program's name alone.
#pragma once

namespace desktop {

// Neither program takes arguments, so none reaches the toolkit either: its command-line options
// (-platform, -style, ...) have no effect, while its environment variables (QT_QPA_PLATFORM, ...)
// still do. Must outlive the application object, which keeps the argument list.
class ToolkitArguments {
public:
    ToolkitArguments(int argc, char** argv);
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;

    int& argc() { return argc_; }
    char** argv() { return argv_; }

private:
    int argc_;
    char* argv_[2];
};

}  // namespace desktop
