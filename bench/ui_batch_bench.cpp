// A batch conversion of a 1,000-character paste through the real panes of Form1, with the MeCab
// reading service (its dictionary loaded before timing starts). Runs on the offscreen platform.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPlainTextEdit>

#include "platform/mecab_reading.h"
#include "romaji/romaji.h"
#include "ui/form1.h"

namespace {

QString Paste(int length) {
  const QString sentence = QStringLiteral("東京都に行きました。新聞を読んでラーメンを食べた。");
  QString text;
  while (text.size() < length)
    text += sentence;
  return text.left(length);
}

void BM_BatchConvertThroughPanes(benchmark::State& state) {
  const auto factory = tsuzurion::MakeMeCabFactory();
  tsuzurion::Form1 form(*factory);
  form.Text1->setPlainText(Paste(static_cast<int>(state.range(0))));
  form.Command1_Click();  // loads the dictionary
  if (form.Text3->toPlainText().isEmpty())
    state.SkipWithError("no result: is the MeCab dictionary installed?");
  for (auto _ : state) {
    form.Command1_Click();
    benchmark::DoNotOptimize(form.Text3->document());
  }
}
BENCHMARK(BM_BatchConvertThroughPanes)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
