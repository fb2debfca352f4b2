// Blocking runs: the owner held still but alive, the result, the end of a
// headless run that has nothing left to end it.
#include "app/dialogs/dialog_modal_run.h"

#include <gtest/gtest.h>

#include "app/dialogs/tests/dialog_fixture.h"

namespace {

// Shared by the owner's timer and the show hook through their user pointers. ownerEnabledDuring
// starts as true so that the test fails if the hook never runs.
struct Scripted {
  ZqWindowPortHeadless* owner;
  int ownerTicks = 0;
  bool ownerEnabledDuring = true;
};

TEST_F(DialogTest, ABlockingRunHoldsTheOwnerStillButTicking) {
  Scripted s;
  s.owner = owner_.get();
  // A tick every 50 ms over a run of about 500 ms makes some ten; the check asks for nine to allow
  // for one at the edge.
  owner_->SetTimer(3, 50, [](ZqWindowPortBase*, uint32_t, void* user) { ++static_cast<Scripted*>(user)->ownerTicks; },
                   &s);
  // The dialog clicks its own Cancel from a timer 500 ms after it shows.
  QvDlgSetShowHook(
      [](QvDlgWindow* dialog, void* user) {
        auto* s = static_cast<Scripted*>(user);
        // Read while the dialog is being shown, by which time the run must already have disabled
        // the owner.
        s->ownerEnabledDuring = s->owner->IsEnabled();
        dialog->SetTimer(9, 500);
      },
      &s);
  // Captures nothing, so what it needs comes from the dialog; it steps in on two messages and
  // hands the rest to the logging procedure.
  const QvDlgProc proc = [](QvDlgWindow* d, uint32_t m, uintptr_t w, intptr_t l) -> intptr_t {
    if (m == kQvWmTimer) {
      auto* port = static_cast<ZqWindowPortHeadless*>(d->GetPort());
      const ZqPoint at = d->GetControl(2)->rect.TopLeft() + ZqPoint(5, 5);
      port->InjectButton(true, 1, at);
      port->InjectButton(false, 1, at, 0x100);
      // Answered here without forwarding, which keeps a "timer 9" line out of the expected log.
      return 1;
    }
    // End comes before the command is logged, yet "destroy" is expected after it, so End must not
    // destroy the dialog on the spot.
    if (m == kQvWmCommand && QvDlgCommandId(w) == 2) d->End(2);
    return QvDlgTestProc(d, m, w, l);
  };
  const intptr_t result = QvDlgRunModalIndirect(nullptr, kQvDlgTestTemplate, owner_->GetNativeWindow(), proc, &script_, 0);
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(s.ownerEnabledDuring);
  EXPECT_TRUE(owner_->IsEnabled());
  EXPECT_GE(s.ownerTicks, 9);
  EXPECT_EQ(Take(), (QvDlgLog{"init 0", "command 2 0", "destroy"}));
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

TEST_F(DialogTest, EndingDuringInitialisationReturnsAtOnce) {
  const QvDlgProc proc = [](QvDlgWindow* d, uint32_t m, uintptr_t w, intptr_t l) -> intptr_t {
    // The init message is still passed on after End, so the run has to remember the 5 until
    // initialisation returns, and must then not wait for input.
    if (m == kQvWmInitDialog) d->End(5);
    return QvDlgTestProc(d, m, w, l);
  };
  EXPECT_EQ(QvDlgRunModalIndirect(nullptr, kQvDlgTestTemplate, owner_->GetNativeWindow(), proc, &script_, 0), 5);
  EXPECT_TRUE(owner_->IsEnabled());
}

TEST_F(DialogTest, AHeadlessRunWithNothingLeftEndsAbortedAndSaysSo) {
  ::testing::internal::CaptureStderr();
  // No timer, hook or input is set up that could end this dialog, so the run must give up by
  // itself, enable the owner again and leave no dialog open.
  EXPECT_EQ(QvDlgRunModalIndirect(nullptr, kQvDlgTestTemplate, owner_->GetNativeWindow(), QvDlgTestProc, &script_, 0),
            kQvDlgRunAborted);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("dialog 900"), std::string::npos) << said;
  EXPECT_NE(said.find("-1199"), std::string::npos) << said;
  EXPECT_TRUE(owner_->IsEnabled());
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

TEST_F(DialogTest, AMissingTemplateRunsNothing) {
  // Without a module there is no template to find: the result is -1 and the procedure is never
  // called, not even to initialise.
  EXPECT_EQ(QvDlgRunModal(nullptr, 104, owner_->GetNativeWindow(), QvDlgTestProc, &script_, 0), -1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(DialogTest, ARunWithoutOwnerBlocksNothingAndEnds) {
  // The hook ends the dialog as it is shown, so the run has a way out although nothing is clicked.
  QvDlgSetShowHook([](QvDlgWindow* dialog, void*) { dialog->End(kQvIdOk); }, nullptr);
  EXPECT_EQ(QvDlgRunModalIndirect(nullptr, kQvDlgTestTemplate, nullptr, QvDlgTestProc, &script_, 0), kQvIdOk);
  EXPECT_TRUE(owner_->IsEnabled());
}

}  // namespace
