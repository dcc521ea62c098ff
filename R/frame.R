# The summary data frames of the s functions. Everything else the R
# functions share (recycling, flags, domain rules, attributes) is done in the
# library's .Call frame.

# The summary data frame: parameter columns, the six location and moment
# columns, skewness and excess kurtosis.
.velm_summary_frame <- function(params, mean, median, mode, variance, third, fourth) {
  data.frame(params, mean = mean, median = median, mode = mode, variance = variance,
             third = third, fourth = fourth, skewness = third / variance^1.5,
             kurtosis = fourth / variance^2 - 3, row.names = NULL)
}

# The same from a .Call summary: `params` (recycled here to the rows) and
# the six columns the library computed.
.velm_summary_table <- function(params, values) {
  rows <- length(values$mean)
  params <- lapply(params, function(x) if (length(x) == rows) x else rep_len(x, rows))
  .velm_summary_frame(params, values$mean, values$median, values$mode, values$variance,
                      values$third, values$fourth)
}
