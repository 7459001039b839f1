# The sanitizers' options for every run of the sanitizer build's programs (sourced):
# leaks and use after return are reported, and undefined behaviour stops the program.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
