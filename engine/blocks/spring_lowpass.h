// The spring reverb's anti-alias and anti-image low-pass: an elliptic
// low-pass at 24 kHz (0.5 dB ripple to 5.5 kHz, 66 dB down from 6 kHz) in
// five second-order sections y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2.
#pragma once

struct SpbSpringSection {
  float b2, c2, b1, c1, b0;
};

enum { SPB_SPRING_SECTIONS = 5 };

extern const SpbSpringSection spb_springLowpass[SPB_SPRING_SECTIONS];
