/*
 * Implements TEntity's list membership, placement, per-step update, tweened drawing and the .poly
 * shape reader. Enter and Remove pair through elink. Enter, SetPosition and wrapping all capture,
 * so Draw shows a jump in place rather than sweeping across it.
 */
#include "game/model/entity.h"

#include "game/core/fatal.h"
#include "game/core/programstate.h"
#include "platform/numeric.h"
#include "platform/stream.h"
#include "support/trl/trl.h"

// These statics are references bound to shared program state, so reading or writing them reaches
// gResources and gSession directly.
platform::ImagePtr& TEntity::img = gResources.particleDot;
int& TEntity::doSnd = gSession.entitySound;

int TEntity::WrapAtScreenEdges() {
  const float r = poly ? poly->radius : 0;
  // Bounds run from -radius to the screen size plus radius: a shape of radius 20 on a 640-wide
  // screen wraps outside -20..660. A nonzero result from Contain means the entity moved.
  if (!Contain(platform::Int(-r), platform::Int(-r), platform::Int(platform::GraphicsWidth() + r),
               platform::Int(platform::GraphicsHeight() + r))) {
    return 0;
  }
  Capture();
  return 1;
}

void TEntity::PlaySound(const std::shared_ptr<TSND>& sound, float volume, float frequency) {
  if (doSnd) PlaySFX(sound, volume, frequency, 0);
}
std::array<std::shared_ptr<TSND>, 6>& TEntity::sndDie = gResources.deathSounds;

namespace {
constexpr int64_t kDrawingRecordBytes = 24;
constexpr int64_t kCollisionRecordBytes = 12;
constexpr int64_t kTagBytes = 4;
}  // namespace

void TEntity::Enter() {
  // shared_from_this needs the entity already owned by a shared_ptr, which MakeEntity provides;
  // the link kept in elink is what Remove uses later.
  elink = elist().AddLast(std::static_pointer_cast<TEntity>(shared_from_this()));
  Capture();
}

void TEntity::Remove() {
  // Only the first removal hands the shape back: by a second one the pool may have given the
  // shape to another entity already.
  if (poly && elink.Linked() && !IsPlayerShip()) poly->Remove();
  // Clearing the link after unlinking makes Linked false, so a second Remove neither unlinks again
  // nor hands back the shape.
  if (elink) {
    elink.Remove();
    elink.Clear();
  }
  TObject::Remove();
}

void TEntity::SetPosition(float x, float y) {
  position.Set(x, y);
  if (poly) poly->SetPosition(x, y);
  Capture();
}

void TEntity::SetHeading(float a) {
  heading = QWrapDegrees(a);
  if (poly) poly->SetRotation(heading);
}

void TEntity::AddHeading(float a) {
  heading += a;
  if (WrapTurns(heading)) oheading = heading;
}

void TEntity::Update() {
  // While the fade-in runs, the step only recolours the shape and skips TObject::Update;
  // attractors pull in either case.
  if (color.blendframe > -1 && poly) {
    poly->color = color.Blend();
  } else {
    TObject::Update();
  }
  for (TObjectPtr attractor : attractList()) ApplyObjectGravity(*attractor);
}

void TEntity::Draw(double tween) {
  if (!poly) return;
  platform::SetBlend(platform::LIGHTBLEND);
  poly->SetRotation(heading);
  // Tween 0 draws at the last captured position; the heading is drawn as it stands, not tweened.
  poly->SetPosition(static_cast<float>(GetTween(ox, position.x, tween)),
                    static_cast<float>(GetTween(oy, position.y, tween)));
  poly->Draw();
}

void TEntity::CaptureAll() {
  for (TEntityPtr e : elist()) e->Capture();
}

void TEntity::Capture() {
  ox = position.x;
  oy = position.y;
  oheading = heading;
  oscale = scale;
}

double TEntity::GetTween(double oldValue, double newValue, double t) const {
  return TRL::GetTween(oldValue, newValue, t);
}

iPolyPtr TEntity::LoadPoly(const std::string& url) {
  platform::StreamPtr in = platform::ReadStream(url);
  if (!in) RuntimeError("Unable to load shape " + url);
  iPolyPtr shape = iPoly::Create();
  // Bytes left before the end, or -1 when the stream cannot tell (then reads past the end
  // give zeros and the loop still ends at the end of the stream).
  auto left = [&in]() -> int64_t {
    const int64_t size = in->Size(), pos = in->Pos();
    return size < 0 || pos < 0 ? -1 : size - pos;
  };
  // Each record is checked against the bytes left. Fewer than 4 before a tag, or fewer than 20 (24
  // - 4) after a tag 0, ends the read without adding the cut-off vertex.
  while (!in->Eof()) {
    const int64_t before = left();
    if (before >= 0 && before < kTagBytes) break;
    const int tag = in->ReadInt();
    const int64_t after = left();
    if (tag == 0) {
      if (after >= 0 && after < kDrawingRecordBytes - kTagBytes) break;
      const int x = in->ReadInt();
      const int y = in->ReadInt();
      const int pen = in->ReadInt();
      in->ReadInt();    // colour, unused
      in->ReadFloat();  // reserved
      shape->AddVertex(static_cast<float>(x), static_cast<float>(y), pen);
    } else {
      if (after >= 0 && after < kCollisionRecordBytes - kTagBytes) break;
      const int x = in->ReadInt();
      const int y = in->ReadInt();
      shape->AddCollisionVertex(static_cast<float>(x), static_cast<float>(y));
    }
  }
  // Every loaded shape starts in this colour.
  shape->color = 0xAAAAFF;
  in->Close();
  return shape;
}
