// The six rotation planes of the 12-line network. The planes are the column
// pairs (u_l, v_l) of one fixed orthogonal matrix; each plane's projection
// and quarter turn are worked out here at compile time:
//   C_l[i][j] = (u_i u_j + v_i v_j) / 2,   S_l[i][j] = (v_i u_j - u_i v_j) / 2,
// so 2 C_l projects onto the plane and 2 S_l turns it by a quarter, and
// cos(t) 2C_l + sin(t) 2S_l summed over the planes is orthogonal for any
// angles.
#include "engine/blocks/rot_fdn12_core.h"

namespace {

constexpr float kU[ROTFDN12_PLANES][ROTFDN12_LINES] = {
    {0.388064f, 0.268759f, 0.318241f, 0.190154f, 0.379638f, 0.079373f, 0.304449f, 0.299728f, 0.432783f, 0.178259f,
     0.057892f, 0.290446f},
    {0.252470f, -0.455644f, 0.203230f, 0.119625f, -0.225664f, 0.380436f, 0.158092f, -0.203879f, -0.033730f, 0.453870f,
     -0.434296f, -0.122762f},
    {0.729089f, -0.059899f, -0.187113f, 0.098622f, -0.438707f, -0.287850f, -0.118526f, -0.168144f, 0.053022f,
     -0.136935f, 0.255108f, 0.125774f},
    {0.415771f, 0.193722f, 0.121918f, -0.617185f, 0.247544f, 0.113105f, 0.097255f, -0.001587f, -0.506985f, -0.148274f,
     -0.172672f, -0.038199f},
    {0.229326f, 0.053104f, -0.008433f, 0.410921f, 0.523783f, -0.057561f, -0.403482f, -0.196403f, -0.111824f, 0.053732f,
     0.024167f, -0.529766f},
    {0.169230f, -0.226385f, -0.514936f, -0.079929f, 0.038221f, 0.290678f, -0.115539f, 0.611317f, 0.226574f, -0.204473f,
     -0.192442f, -0.213006f},
};

constexpr float kV[ROTFDN12_PLANES][ROTFDN12_LINES] = {
    {0.000000f, 0.197648f, -0.221178f, 0.030463f, -0.105011f, 0.543114f, 0.100257f, 0.030429f, -0.237161f, 0.336404f,
     0.645460f, -0.089883f},
    {0.000000f, 0.145628f, 0.299212f, 0.460038f, -0.312748f, -0.059935f, 0.274794f, 0.421301f, -0.422547f, -0.283524f,
     -0.068260f, -0.244189f},
    {0.000000f, 0.474342f, 0.266215f, -0.033097f, -0.315175f, 0.457344f, -0.420100f, -0.157652f, 0.296243f, -0.264179f,
     -0.178082f, -0.062712f},
    {0.000000f, -0.024888f, 0.077220f, 0.116732f, -0.008730f, -0.016813f, -0.606222f, 0.346356f, -0.353061f, 0.305224f,
     -0.098048f, 0.514331f},
    {0.000000f, 0.569366f, -0.521284f, 0.139969f, -0.093347f, -0.157710f, 0.178577f, -0.098375f, -0.065419f, 0.317526f,
     -0.451254f, 0.024675f},
    {0.000000f, 0.122082f, 0.235162f, -0.369820f, -0.241746f, -0.364177f, -0.145675f, 0.308413f, 0.190759f, 0.468470f,
     0.096383f, -0.469552f},
};

// Whole cache lines, so the matrix build's vector loads never straddle one.
struct alignas(64) PlaneTables {
  float c[ROTFDN12_PLANES][ROTFDN12_MATRIX];
  float s[ROTFDN12_PLANES][ROTFDN12_MATRIX];
};

// Products in double, rounded once.
constexpr PlaneTables makeTables() {
  PlaneTables t{};
  for (int l = 0; l < ROTFDN12_PLANES; ++l) {
    for (int i = 0; i < ROTFDN12_LINES; ++i) {
      for (int j = 0; j < ROTFDN12_LINES; ++j) {
        const double ui = kU[l][i], uj = kU[l][j], vi = kV[l][i], vj = kV[l][j];
        t.c[l][i * ROTFDN12_LINES + j] = static_cast<float>(0.5 * (ui * uj + vi * vj));
        t.s[l][i * ROTFDN12_LINES + j] = static_cast<float>(0.5 * (vi * uj - ui * vj));
      }
    }
  }
  return t;
}

constexpr PlaneTables kTables = makeTables();

// The same entries, copied, in the order the column build reads them: for
// each eight entries of the blocks on and above the diagonal, plane by
// plane, the eight of S_l and then the eight of C_l.
struct alignas(64) BlockTables {
  float v[ROTFDN12_BLOCK_FLOATS / 8][ROTFDN12_PLANES][2][8];
};

constexpr BlockTables makeBlockTables() {
  BlockTables t{};
  int at = 0;
  for (int bi = 0; bi < 3; ++bi) {
    for (int bj = bi; bj < 3; ++bj) {
      for (int r = 0; r < 4; ++r) {
        for (int q = 0; q < 4; ++q, ++at) {
          // A block on the diagonal column by column, the others row by row.
          const int from = bi == bj ? (4 * bi + q) * ROTFDN12_LINES + 4 * bj + r
                                    : (4 * bi + r) * ROTFDN12_LINES + 4 * bj + q;
          for (int l = 0; l < ROTFDN12_PLANES; ++l) {
            t.v[at / 8][l][0][at % 8] = kTables.s[l][from];
            t.v[at / 8][l][1][at % 8] = kTables.c[l][from];
          }
        }
      }
    }
  }
  return t;
}

constexpr BlockTables kBlockTables = makeBlockTables();

}  // namespace

const float* rotFdn12_cosTable(int32_t plane) { return kTables.c[plane]; }
const float* rotFdn12_sinTable(int32_t plane) { return kTables.s[plane]; }
const float* rotFdn12_blockTables(void) { return &kBlockTables.v[0][0][0][0]; }
const float* rotFdn12_basisU(int32_t plane) { return kU[plane]; }
const float* rotFdn12_basisV(int32_t plane) { return kV[plane]; }
