# Other native code reaches the library by name: the entry points unmangled,
# the toolkit and scalar functions under their C++ names.

test_that("entry points are exported unmangled", {
  entries <- c("pKruskalWallisR", "uKruskalWallisR", "dKruskalWallisR", "qKruskalWallisR",
               "rKruskalWallisR", "sKruskalWallisR", "normOrdR")
  for (e in entries) expect_true(is.loaded(e, PACKAGE = "Velmora"), info = e)
})

test_that("toolkit routines and scalar functions are exported under their C++ names", {
  mangled <- c(
    NewtonRoot = "_Z10NewtonRootdiPFddES0_d", Integral = "_Z8IntegralddPFddEd",
    FindDistributionStatistic = "_Z25FindDistributionStatisticddPFddE",
    FindDistributionMode = "_Z20FindDistributionModeddPFddE",
    loggamma = "_Z8loggammad", loggammaStirling = "_Z16loggammaStirlingd",
    rgauss = "_Z6rgaussPdidd", rdchisq = "_Z7rdchisqPdii", phi0 = "_Z4phi0d",
    phi3 = "_Z4phi3dd", phi5 = "_Z4phi5dd", phi7 = "_Z4phi7dd", fpchisq = "_Z7fpchisqdi",
    fpfdist = "_Z7fpfdistddd", Permute = "_Z7PermutePii",
    freeStoreException = "_Z18freeStoreExceptionv",
    pKruskal_Wallis = "_Z15pKruskal_Wallisdiidi", xKruskal_Wallis = "_Z15xKruskal_Wallisdiidi",
    rKruskal_Wallis = "_Z15rKruskal_WallisPdiiidi", sKruskal_Wallis = "_Z15sKruskal_WallisiidiPdS_S_",
    varNormalScores = "_Z15varNormalScoresddd", nscor2 = "_Z6nscor2PdPiS0_",
    nscorCorrection = "_Z15nscorCorrectionii")
  for (name in names(mangled)) expect_true(is.loaded(mangled[[name]], PACKAGE = "Velmora"), info = name)
})
