// The library's one way of reporting a condition that makes a whole call
// meaningless. Inside the library it is a thrown Failure, so that every C++
// frame it leaves unwinds normally; it becomes an R error only at the top of
// an entry point, where nothing with a destructor is live. The exported
// functions and the .C entry points report it as R error with the message
// after a newline; the package's .Call frame reports it without the newline,
// under the R function's own call.
#ifndef VELMORA_FAILURE_H
#define VELMORA_FAILURE_H

#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif

#include <R.h>

namespace velmora {

struct Failure {
    const char* message;  // a fixed text, without the leading newline
};

[[noreturn]] inline void fail(const char* message) { throw Failure{message}; }

// body(), with a Failure reported through Rf_error after the handler has
// ended (so no exception object is live when Rf_error jumps).
template <class Body>
inline auto reported(Body body) -> decltype(body()) {
    const char* message = nullptr;
    try {
        return body();
    } catch (const Failure& f) {
        message = f.message;
    }
    Rf_error("\n%s", message);
}

}  // namespace velmora

#endif
