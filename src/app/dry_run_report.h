#pragma once

#include "copy_pass.h"

#include <cstdio>

namespace pakuro {

// Runs the transfer over a DryRunFileSystem on top of disk, so that the
// engine itself decides, and writes to out what a real run would do now:
// the folder it would make (or use) and, for every entry, its target name
// or why it would be left alone. Writes nothing to disk. Throws
// ProgramError where a real run would fail before copying anything.
void printDryRun(TransferSettings settings, const SourceList &entries, FileSystem &disk, std::FILE *out);

} // namespace pakuro
