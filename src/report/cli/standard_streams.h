// The process's standard streams made safe to report on before anything is
// opened: a closed one stays a failure for the report to see, and a reader
// that goes away is a write that fails rather than a silent kill.
#pragma once

namespace lumepath::report {

// A closed standard input, output or error gets /dev/null opened read-only
// in its place: a write to it fails (EBADF) as one to the closed descriptor
// would, and no file the report opens later takes its number, so no report
// or message lands in a picture. SIGPIPE is ignored, so that writing to a
// pipe nobody reads fails with EPIPE, which the report says on standard
// error before it exits 1.
void prepareStandardStreams();

}  // namespace lumepath::report
