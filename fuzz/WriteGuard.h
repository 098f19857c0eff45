#pragma once
// WriteGuard.h: the check that a fuzz target writes nothing outside its
// scratch folder. The target's executable defines the C library's entry
// points that create, open for writing, rename or remove files (open,
// openat, creat, mkdir, rename, unlink and their kin, and the stdio and
// temporary-file calls that reach the library's inner entry points: fopen,
// freopen, remove, truncate, mkstemp, mkdtemp); while the guard is armed,
// each call whose path resolves outside the scratch folder is reported on
// stderr, recorded in the file named by VELQUEN_FUZZ_ESCAPES (one line per
// escape) and stops the run with abort(), as a crash would. A path resolves
// through the links of its folders, and, for a call that writes where a
// link leads (an open, truncate), through the link it names itself.
// Reading is never checked, nor the fuzzer's own artifacts (an input that
// crashed or hung, written under -artifact_prefix from within the run).

namespace writeguard {

// The folder writes may go to (absolute, links resolved); set once before
// arming.
void SetScratch(const char* folder);
// Arms or disarms the check (the fuzzer's own files are written disarmed).
void Arm(bool armed);

} // namespace writeguard
