/*
 * Builds the advert pages and the banner as trees of engine UI objects, each under its own canvas.
 * The helpers at the top make one node, fill, label or button each, and the constructors put them
 * together. Afterwards only a few parts change, through the references kept in the members, and
 * the destructors remove the whole tree. Nothing here keeps time: the owner decides when the close
 * button shows and what the timer says.
 */
#include "platform/sandbox/SandboxAdPage.h"

#include "engine/platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace platform {

namespace {

using eng::GameObject;
using glm::vec2;
using glm::vec4;

// Above every canvas of the game, the service overlay included.
constexpr int kPageSortOrder = 1000;
// Below the page order, so a full-screen advert also covers the banner.
constexpr int kBannerSortOrder = 990;
constexpr vec4 kInk{0.08f, 0.09f, 0.12f, 1.0f};
constexpr vec4 kWhite{1.0f};
constexpr vec4 kGreen{0.20f, 0.72f, 0.33f, 1.0f};
constexpr vec4 kBadge{1.0f, 0.80f, 0.15f, 1.0f};

// Both anchors are the same point, so the node keeps its fixed size, and `pos` leads from that
// point to the node's centre. Anchor {1, 1} with {-100, -100} puts the centre 100 units left of
// and below the top right corner.
GameObject& Node(GameObject& parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size) {
  GameObject& obj = GameObject::Create(name, &parent);
  eng::ui::RectTransform::Of(obj).Set(anchor, anchor, {0.5f, 0.5f}, pos, size);
  return obj;
}

eng::ui::Image& Fill(GameObject& obj, vec4 colour,
                     eng::SpriteShape shape = eng::SpriteShape::Rect) {
  auto& image = obj.AddComponent<eng::ui::Image>();
  // A plain rectangle needs no sprite; the image's colour alone draws it.
  if (shape != eng::SpriteShape::Rect) image.SetSprite(eng::Sprite::Shape("sandbox-ad", shape));
  image.SetColor(colour);
  return image;
}

eng::ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text,
                     vec2 anchor, vec2 pos, vec2 size, int fontSize, vec4 colour = kWhite) {
  GameObject& obj = Node(parent, name, anchor, pos, size);
  auto& label = obj.AddComponent<eng::ui::Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetColor(colour);
  // Text takes no presses, so a press on a button's caption reaches the button's face behind it.
  label.SetRaycastTarget(false);
  return label;
}

eng::ui::Button& PushButton(GameObject& parent, const std::string& name, const std::string& text,
                            vec2 anchor, vec2 pos, vec2 size, vec4 colour) {
  GameObject& obj = Node(parent, name, anchor, pos, size);
  auto& face = Fill(obj, colour, eng::SpriteShape::RoundedRect);
  auto& button = obj.AddComponent<eng::ui::Button>();
  button.SetTargetGraphic(&face);
  // The caption's font follows the height and is cut to a whole number: a 140 high button gets
  // size 58.
  Label(obj, "Label", text, {0.5f, 0.5f}, {0, 0}, size, static_cast<int>(size.y * 0.42f))
      .SetOutline(true);
  return button;
}

GameObject& OverlayCanvas(const std::string& name, int sortOrder) {
  GameObject& root = GameObject::Create(name);
  // Scene loads leave the canvas alone, so the object that asked for it has to destroy it.
  eng::DontDestroyOnLoad(root);
  root.AddComponent<eng::ui::Canvas>().SetSortOrder(sortOrder);
  eng::ui::RectTransform::Of(root);
  return root;
}

// The advert itself: picture, title, tagline and the install button.
void BuildCreative(GameObject& page, const SandboxAdCreative& creative, float top) {
  GameObject& picture = Node(page, "AdPicture", {0.5f, 0.5f}, {0, top}, {900, 900});
  auto& image = picture.AddComponent<eng::ui::Image>();
  image.SetSprite(creative.picture);
  image.SetRaycastTarget(false);
  Label(page, "AdTitle", creative.title, {0.5f, 0.5f}, {0, top - 560}, {1000, 130}, 96)
      .SetOutline(true);
  Label(page, "AdTagline", creative.tagline, {0.5f, 0.5f}, {0, top - 670}, {1000, 80}, 48);
  auto& install =
      PushButton(page, "AdInstall", "INSTALL", {0.5f, 0.5f}, {0, top - 820}, {560, 150}, kGreen);
  // The handler keeps its own copy, since `creative` is a reference that may be gone by the time
  // of a click.
  const std::string url = creative.storeUrl;
  install.onClick.AddListener([url] { eng::Platform::Get().OpenURL(url); });
}

}  // namespace

SandboxAdPage::SandboxAdPage(SandboxPageKind kind, const SandboxAdCreative& creative,
                             std::function<void()> onClose) {
  GameObject& root = OverlayCanvas("SandboxAd", kPageSortOrder);
  root_ = &root;
  GameObject& page = GameObject::Create("AdPage", &root);
  eng::ui::RectTransform::Of(page);  // the whole screen; its backdrop swallows every press
  const bool card = kind == SandboxPageKind::AppOpen;
  Fill(page, card ? vec4{0.16f, 0.30f, 0.62f, 1.0f} : kInk);

  GameObject& badge = Node(page, "AdBadge", {0, 1}, {100, -90}, {130, 70});
  Fill(badge, kBadge, eng::SpriteShape::RoundedRect);
  Label(badge, "Text", "Ad", {0.5f, 0.5f}, {0, 0}, {130, 70}, 44, kInk);

  // Only this kind gets a body text. It shows no creative, so the one passed in goes unused.
  if (kind == SandboxPageKind::Inspector) {
    Label(page, "AdTitle", "Ad inspector", {0.5f, 1}, {0, -260}, {1000, 120}, 80);
    body_ = &Label(page, "AdBody", "", {0.5f, 0.5f}, {0, 100}, {1000, 1200}, 40);
  } else {
    // The card's picture sits lower, leaving room for the heading added below.
    BuildCreative(page, creative, card ? 240.0f : 330.0f);
  }
  if (card) {
    Label(page, "AdHeading", "The game goes on after this ad", {0.5f, 1}, {0, -230}, {1000, 90},
          48);
    auto& resume = PushButton(page, "AdContinue", "Continue to app", {0.5f, 0}, {0, 170},
                              {700, 140}, vec4{0.30f, 0.40f, 0.70f, 1.0f});
    // Copied here because the close button further down takes the original by move; the two lines
    // must stay in this order.
    resume.onClick.AddListener(onClose);
  }
  timer_ = &Label(page, "AdTimer", "", {0.5f, 1}, {0, -90}, {640, 80}, 48);
  GameObject& close = Node(page, "AdClose", {1, 1}, {-100, -100}, {130, 130});
  auto& face = Fill(close, vec4{0.0f, 0.0f, 0.0f, 0.65f}, eng::SpriteShape::Circle);
  auto& button = close.AddComponent<eng::ui::Button>();
  button.SetTargetGraphic(&face);
  button.onClick.AddListener(std::move(onClose));
  GameObject& cross = Node(close, "Icon", {0.5f, 0.5f}, {0, 0}, {60, 60});
  // The cross lets presses through to the round face of the close button.
  Fill(cross, kWhite, eng::SpriteShape::Cross).SetRaycastTarget(false);
  close_ = &close;
}

SandboxAdPage::~SandboxAdPage() {
  // The reference is tested first, since the object may already have been destroyed elsewhere.
  if (root_) eng::Destroy(root_.Get());
}

void SandboxAdPage::Set(bool closeShown, const std::string& timerText) {
  // Called every frame while the advert is up, so the button is switched only when its state
  // really changes.
  if (close_ && close_->activeSelf() != closeShown) close_->SetActive(closeShown);
  if (timer_) timer_->SetText(timerText);
}

void SandboxAdPage::SetBody(const std::string& text) {
  // Does nothing on pages other than the inspector, where body_ was never set.
  if (body_) body_->SetText(text);
}

SandboxBannerStrip::SandboxBannerStrip(const SandboxAdCreative& creative) {
  GameObject& root = OverlayCanvas("SandboxBanner", kBannerSortOrder);
  root_ = &root;
  // The strip is 180 high, so a centre 90 above the bottom edge makes it sit flush with the edge.
  GameObject& strip = Node(root, "AdBanner", {0.5f, 0}, {0, 90}, {1080, 180});
  Fill(strip, vec4{0.97f, 0.97f, 0.99f, 1.0f});
  GameObject& icon = Node(strip, "AdIcon", {0, 0.5f}, {110, 0}, {150, 150});
  icon.AddComponent<eng::ui::Image>().SetSprite(creative.picture);
  Label(strip, "AdTitle", creative.title, {0.5f, 0.5f}, {-40, 30}, {560, 70}, 50, kInk);
  Label(strip, "AdTagline", creative.tagline, {0.5f, 0.5f}, {-40, -34}, {560, 56}, 32, kInk);
  auto& open = PushButton(strip, "AdBannerOpen", "OPEN", {1, 0.5f}, {-130, 0}, {200, 100}, kGreen);
  const std::string url = creative.storeUrl;
  // Captures a copy of the address for the same reason as the install button.
  open.onClick.AddListener([url] { eng::Platform::Get().OpenURL(url); });
  GameObject& badge = Node(strip, "AdBadge", {0, 1}, {40, -22}, {64, 36});
  Fill(badge, kBadge);
  Label(badge, "Text", "Ad", {0.5f, 0.5f}, {0, 0}, {64, 36}, 26, kInk);
  strip_ = &strip;
}

SandboxBannerStrip::~SandboxBannerStrip() {
  if (root_) eng::Destroy(root_.Get());
}

void SandboxBannerStrip::SetAtTop(bool top) {
  if (!strip_) return;
  // Anchor and offset change together: at the top edge the centre has to lie 90 below it, at the
  // bottom 90 above. The size is set again here, so it must match the constructor's 1080 by 180.
  eng::ui::RectTransform::Of(*strip_).Set({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f},
                                          {0.5f, 0.5f}, {0, top ? -90.0f : 90.0f}, {1080, 180});
}

}  // namespace platform
