#include "viewer_state.h"

WadFile wadFile;
std::string wadFileName;
