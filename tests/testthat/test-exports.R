# Other native code reaches the library by name: the entry points unmangled,
# the toolkit and scalar functions under their C++ names.

test_that("entry points are exported unmangled", {
  families <- list(
    invGauss = c("dinvGaussR", "pinvGaussR", "uinvGaussR", "qinvGaussR", "rinvGaussR"),
    corr = c("dcorrR", "pcorrR", "ucorrR", "qcorrR", "rcorrR", "scorrR"),
    normalScores = "normOrdR",
    KruskalWallis = c("dKruskalWallisR", "pKruskalWallisR", "uKruskalWallisR",
                      "qKruskalWallisR", "rKruskalWallisR", "sKruskalWallisR"),
    Friedman = c("dFriedmanR", "pFriedmanR", "uFriedmanR", "qFriedmanR", "rFriedmanR", "sFriedmanR"),
    Kendall = c("dKendallR", "pKendallR", "uKendallR", "qKendallR", "rKendallR", "fourthKendallR"),
    maxFratio = c("dmaxFratioR", "pmaxFratioR", "umaxFratioR", "qmaxFratioR", "rmaxFratioR",
                  "smaxFratioR"),
    Johnson = c("dJohnsonR", "pJohnsonR", "uJohnsonR", "qJohnsonR", "rJohnsonR", "sJohnsonR",
                "JohnsonFitR", "JohnsonMomentFitR"),
    hyper = c("dghyperR", "pghyperR", "ughyperR", "qghyperR", "rghyperR", "sghyperR", "tghyperR"),
    generators = c("MWC1019R", "ziggR", "velm_sample_beta"))
  for (e in unlist(families)) expect_true(exported(e), info = e)
  # Exported data keeps its plain names too.
  for (d in c("FriedmanCurrentGlobal", "FriedmanData3_2", "FriedmanData5_8", "hyperNames",
              "zSeed", "wSeed"))
    expect_true(exported(d), info = d)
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
  for (name in names(mangled)) expect_true(exported(mangled[[name]]), info = name)
})
