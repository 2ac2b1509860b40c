#pragma once
// The start-up guard: descriptors 0, 1 and 2 always name something, so that no file a program
// opens can take the place of a closed standard stream and receive its text.

// Reopens each closed one of descriptors 0, 1 and 2 on placeholder (input read-only, the two
// outputs write-only). False when one stays closed.
bool keepStandardStreamsOpen(const char* placeholder = "/dev/null");
