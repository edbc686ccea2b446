// A batch conversion of a 1,000-character paste through the real panes of Form1, with the MeCab
// reading service (its dictionary loaded before timing starts). Runs on the offscreen platform.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>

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

// One full name through the panes, with names mode off (0) and on (1): what names mode adds to a
// click in the window once its sources are loaded (through the index cache, before timing).
void BM_NameThroughPanes(benchmark::State& state) {
  const auto factory = tsuzurion::MakeMeCabFactory();
  tsuzurion::Form1 form(*factory);
  form.SetNamesValue(static_cast<int>(state.range(0)));
  form.Text1->setPlainText(QStringLiteral("佐藤陽翔"));
  form.Command1_Click();
  for (auto _ : state) {
    form.Command1_Click();
    benchmark::DoNotOptimize(form.Text3->document());
  }
}
BENCHMARK(BM_NameThroughPanes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The reading pane's menu on the given name of a full name: the line read again, every reading
// with its sources.
void BM_ReadingPaneMenu(benchmark::State& state) {
  const auto factory = tsuzurion::MakeMeCabFactory();
  tsuzurion::Form1 form(*factory);
  form.SetNamesValue(1);
  form.Text1->setPlainText(QStringLiteral("佐藤陽翔"));
  form.Command1_Click();
  QTextCursor cursor(form.Text2->document());
  cursor.setPosition(5);
  const QPoint at = form.Text2->cursorRect(cursor).center();
  for (auto _ : state) {
    const std::unique_ptr<QMenu> menu(form.ReadingPaneMenu(at));
    benchmark::DoNotOptimize(menu->actions().size());
  }
}
BENCHMARK(BM_ReadingPaneMenu)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
