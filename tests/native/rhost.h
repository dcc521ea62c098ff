// Test support: R embedded as the host. main() starts R before the tests;
// rErrorOf runs a piece of library code inside R's error handling and
// returns the message of the R error it raised ("" if none).
#ifndef VELMORA_TEST_RHOST_H
#define VELMORA_TEST_RHOST_H

#include <string>

#include <R.h>
#include <Rinternals.h>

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

// Sets R's seed, as set.seed(seed) does.
inline void setSeed(int seed) {
    SEXP call = PROTECT(Rf_lang2(Rf_install("set.seed"), Rf_ScalarInteger(seed)));
    Rf_eval(call, R_GlobalEnv);
    UNPROTECT(1);
}

}  // namespace rhost

#endif
