// A window that reaches past the media interfaces for the SDL output: it must not compile.
#include "SdlAudioOutput.h"
#include "Unit1.h"
