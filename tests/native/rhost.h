// Test support: R embedded as the host. main() starts R before the tests;
// rErrorOf runs a piece of library code inside R's error handling and
// returns the message of the R error it raised ("" if none).
#ifndef VELMORA_TEST_RHOST_H
#define VELMORA_TEST_RHOST_H

#include <string>

#include <R.h>
#include <Rinternals.h>
#include <R_ext/Parse.h>

// R's flag for a pending user interrupt (exported by R, declared with the
// graphics device interface).
extern "C" int R_interrupts_pending;

namespace rhost {

template <class F>
SEXP runBody(void* data) {
    (*static_cast<F*>(data))();
    return R_NilValue;
}

inline SEXP keepMessage(SEXP condition, void* out) {
    SEXP call = PROTECT(Rf_lang2(Rf_install("conditionMessage"), condition));
    SEXP message = PROTECT(Rf_eval(call, R_GlobalEnv));
    *static_cast<std::string*>(out) = CHAR(STRING_ELT(message, 0));
    UNPROTECT(2);
    return R_NilValue;
}

// fn must own nothing with a destructor: an R error jumps over it.
template <class F>
std::string rErrorOf(F fn) {
    std::string message;
    R_tryCatchError(runBody<F>, &fn, keepMessage, &message);
    return message;
}

inline SEXP noteCaught(SEXP, void* out) {
    *static_cast<bool*>(out) = true;
    return R_NilValue;
}

// Runs fn with a user's interrupt pending (as after Ctrl-C); true when the
// interrupt reached R inside fn, false when fn returned without a check.
template <class F>
bool interruptedIn(F fn) {
    bool caught = false;
    auto pending = [&fn] {
        R_interrupts_pending = 1;
        fn();
    };
    SEXP classes = PROTECT(Rf_mkString("interrupt"));
    R_tryCatch(runBody<decltype(pending)>, &pending, classes, noteCaught, &caught, nullptr, nullptr);
    UNPROTECT(1);
    R_interrupts_pending = 0;
    return caught;
}

// Evaluates R code given as text in the global environment.
inline void evalText(const char* code) {
    ParseStatus status;
    SEXP text = PROTECT(Rf_mkString(code));
    SEXP parsed = PROTECT(R_ParseVector(text, -1, &status, R_NilValue));
    for (R_xlen_t i = 0; i < XLENGTH(parsed); ++i) Rf_eval(VECTOR_ELT(parsed, i), R_GlobalEnv);
    UNPROTECT(2);
}

// Sets R's seed, as set.seed(seed) does.
inline void setSeed(int seed) {
    SEXP call = PROTECT(Rf_lang2(Rf_install("set.seed"), Rf_ScalarInteger(seed)));
    Rf_eval(call, R_GlobalEnv);
    UNPROTECT(1);
}

}  // namespace rhost

#endif
