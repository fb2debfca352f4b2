// The convolution blocks' choice of direct-head kernel: the machine's best
// (eight lanes where it has them) or the x86-64 baseline's four, for tests
// that hold the two against each other.
#pragma once

void spb_convolutionSelectBaseline(bool baseline);
