// The command line both programs hand the toolkit: the program's name alone.
#include "desktop/ToolkitArguments.h"

namespace desktop {

// A program may be started with no arguments at all, not even its name.
ToolkitArguments::ToolkitArguments(int argc, char** argv)
    : argc_(argc > 0 ? 1 : 0), argv_{argc > 0 ? argv[0] : nullptr, nullptr} {}

}  // namespace desktop
