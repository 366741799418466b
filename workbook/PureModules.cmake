# The engine's modules that do no file I/O: typed input, formulas, number formats.
add_library(quorvel_workbook_pure STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CellValue.h
  ${CMAKE_CURRENT_LIST_DIR}/input/TypedInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input/TypedInput.h
  ${CMAKE_CURRENT_LIST_DIR}/input/CurrencyFollowing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input/CurrencyFollowing.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaCompiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaCompiler.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaDecompiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaDecompiler.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaError.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaEvaluator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaEvaluator.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaFunctions.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/FormulaTokens.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/FunctionTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/FunctionTable.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/Recalculation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/Recalculation.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/SummedCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/SummedCells.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/TokenDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula/TokenDecoder.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/TokenReader.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/TokenWriter.h
  ${CMAKE_CURRENT_LIST_DIR}/formula/WorkbookCells.h
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/BuiltinFormats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/BuiltinFormats.h
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/DateSerial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/FormatCode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/FormatCode.h
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/DefaultPalette.h
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/DateSerial.h
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/NumberFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numfmt/NumberFormat.h
)
target_include_directories(quorvel_workbook_pure PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(quorvel_workbook_pure PUBLIC quorvel_platform Qt6::Core)
