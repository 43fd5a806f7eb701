// The start of a benchmark program that needs fonts or paint devices: a
// QGuiApplication on the offscreen platform, then Google Benchmark's own
// arguments. Made first in main and kept for the whole run.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace tavlin {

class TBenchApp {
public:
  // Ok is false after an argument that Google Benchmark does not know
  // (it has said so).
  TBenchApp(int& argc, char** argv) : Argv{argv[0], nullptr} {
    benchmark::Initialize(&argc, argv);
    Ok = !benchmark::ReportUnrecognizedArguments(argc, argv);
  }

  bool Ok = false;

private:
  // In this order: the platform is chosen before the application starts.
  bool Offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
  int Argc = 1;
  char* Argv[2];
  QGuiApplication App{Argc, Argv};
};

}  // namespace tavlin
