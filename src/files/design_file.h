// Design files: the eight-line text form of a design, read and written, and
// the number texts it is made of. Callers include this one header.
#pragma once

#include "files/design_reader.h"
#include "files/design_writer.h"
#include "numbers/number_text.h"
