// Native tests of the library with R embedded as its host.
#include <Rembedded.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    char name[] = "R", quiet[] = "--silent", vanilla[] = "--vanilla", noSave[] = "--no-save";
    char* rArgs[] = {name, quiet, vanilla, noSave};
    Rf_initEmbeddedR(4, rArgs);
    int rc = RUN_ALL_TESTS();
    Rf_endEmbeddedR(0);
    return rc;
}
