# The about box and the help viewer.
pakuro_qtest(tst_about tst_about.cpp)
pakuro_qtest(tst_help_book tst_help_book.cpp)
pakuro_qtest(tst_help tst_help.cpp)
# The viewer's tests open the help file shipped beside the program.
add_dependencies(tst_help pakuro_help)
