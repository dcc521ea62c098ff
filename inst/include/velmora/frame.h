// The entry frame shared by every family: the element loop behind the d, p, u
// and q entry points and the recycling of parameter sets behind the r entry
// points. An entry point names its scalar function and hands over its pointers.
#ifndef VELMORA_FRAME_H
#define VELMORA_FRAME_H

#include <R.h>

namespace velmora {

// result[i] = fn(args[i]...) for i = 0 .. count - 1; a count <= 0 does nothing.
template <class Fn, class... Args>
inline void mapElements(int count, double* result, Fn fn, const Args*... args) {
    for (int i = 0; i < count; ++i) result[i] = fn(args[i]...);
}

// body(i) for i = 0 .. count - 1, for loops that write several outputs
// (summaries) or dispatch per element.
template <class Body>
inline void forElements(int count, Body body) {
    for (int i = 0; i < count; ++i) body(i);
}

// Random variates of M recycled parameter sets. draw(buffer, b, i) fills the
// buffer with b variates of parameter set i. Result position j holds draw
// j / M of set j % M; every set draws all of its ceil(n / M) variates so the
// stream advances the same whatever n % M is. With M = 1 the draws go
// straight into the result. n <= 0 or M < 1 draws and writes nothing.
template <class Draw>
inline void drawSets(int n, int M, double* result, Draw draw) {
    if (n <= 0 || M < 1) return;
    if (M == 1) {
        draw(result, n, 0);
        return;
    }
    int b = n / M + (n % M != 0);
    double* buffer = reinterpret_cast<double*>(S_alloc(b, sizeof(double)));
    for (int i = 0; i < M; ++i) {
        draw(buffer, b, i);
        if (i >= n) continue;
        for (long long k = 0, j = i; k < b && j < n; ++k, j += M) result[j] = buffer[k];
    }
}

// The common case: fn(buffer, b, params[i]...) for each set i.
template <class Fn, class... Params>
inline void recycleDraws(int n, int M, double* result, Fn fn, const Params*... params) {
    drawSets(n, M, result, [&](double* buffer, int b, int i) { fn(buffer, b, params[i]...); });
}

}  // namespace velmora

#endif
