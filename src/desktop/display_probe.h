#pragma once

// True when a fresh connection to the display `name` opens within a moment:
// the X server is there and answers. A server that accepts the connection
// but never answers counts as gone; the probe is left behind then.
bool displayAnswers(const char* name);
