#include <cstdint>
#include "platform/game_random.h"

namespace {

// x[i] = x[i-3] + x[i-31] over 31 words of 32 bits, the answer the sum's top
// 31 bits; front and rear walk the ring 3 words apart.
enum { DEGREE = 31, SEPARATION = 3 };

struct Generator {
    uint32_t state[DEGREE];
    int front;
    int rear;
};

Generator generator;

uint32_t next(Generator& g)
{
    uint32_t sum = g.state[g.front] + g.state[g.rear];
    g.state[g.front] = sum;
    g.front = (g.front + 1) % DEGREE;
    g.rear = (g.rear + 1) % DEGREE;
    return sum >> 1;
}

// A generator that was never seeded behaves as seeded with 1, like rand().
bool seeded = false;

}  // namespace

void seedGameRandom(unsigned seed)
{
    // glibc takes the seed as a signed 32-bit word, turns 0 into 1 (a zero
    // state would stay zero), and fills the ring with Park and Miller's
    // minimal standard generator computed by Schrage's method, which keeps
    // the signed arithmetic of negative seeds exactly as glibc has it.
    int32_t word = (int32_t)seed;
    if (word == 0) word = 1;
    generator.state[0] = (uint32_t)word;
    for (int i = 1; i < DEGREE; i++) {
        int32_t hi = word / 127773;
        int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        generator.state[i] = (uint32_t)word;
    }
    generator.front = SEPARATION;
    generator.rear = 0;
    // The first ten rounds of the ring are stirred away unseen.
    for (int i = 0; i < DEGREE * 10; i++) next(generator);
    seeded = true;
}

int gameRandom()
{
    if (!seeded) seedGameRandom(1);
    return (int)next(generator);
}

void saveGameRandom(GameRandomState& out)
{
    for (int i = 0; i < DEGREE; i++) out.state[i] = generator.state[i];
    out.front = generator.front;
    out.rear = generator.rear;
    out.seeded = seeded ? 1 : 0;
}

void restoreGameRandom(const GameRandomState& in)
{
    for (int i = 0; i < DEGREE; i++) generator.state[i] = in.state[i];
    // A state from outside stays on the ring.
    generator.front = ((in.front % DEGREE) + DEGREE) % DEGREE;
    generator.rear = ((in.rear % DEGREE) + DEGREE) % DEGREE;
    seeded = in.seeded != 0;
}
