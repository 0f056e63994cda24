#pragma once
// A child's records as a CSV file for a spreadsheet.

#include "exercise_record.h"

#include <QByteArray>
#include <QList>
#include <QTimeZone>

namespace zd {

// UTF-8 text (without a byte order mark), lines ended by CR LF, a header
// row, then one row per record in the order given, with the columns:
//   data           the date and time in the zone given, "2026-05-04 09:15:02"
//   zdanie         the sentence as the picture's file name writes it
//   wynik          "rozwiazane", "pominiete" or "przerwane": fixed words
//                  for programs that read the file
//   złe ułożenia   how many wrong arrangements before the end
//   podpowiedź pisana, podpowiedź mówiona   "tak" or "nie"
//   czas (ms)      the time to solve in milliseconds
//   układanie      the ways the words were placed, of "przeciąganie",
//                  "stuknięcie", "klawisze", joined by ", "
// A field with a comma, a quote or a line break is quoted, its quotes
// doubled (RFC 4180). A field that a spreadsheet would take for a formula
// (one beginning with "=", "+", "-", "@", a tab or a carriage return: a
// sentence named "=HYPERLINK(…)", say) is written after an apostrophe, so
// that it stays text.
//
// For a spreadsheet (CsvFlavour::Spreadsheet, "CSV dla arkusza"): the same
// fields after a UTF-8 byte order mark, separated by ";" as a Polish
// spreadsheet expects, and a field with ";" (rather than a comma) quoted.
enum class CsvFlavour { Rfc4180, Spreadsheet };

// The outcome in Polish words: "rozwiązane", "pominięte", "przerwane".
QString outcomeForPeople(Outcome outcome);

QByteArray recordsToCsv(const QList<ExerciseRecord> &records,
                        const QTimeZone &zone = QTimeZone::systemTimeZone(),
                        CsvFlavour flavour = CsvFlavour::Rfc4180);

} // namespace zd
