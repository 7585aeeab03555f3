// UI widgets: pictures, buttons, panels and texts.
#include "platform/core/Widget.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/ScrollView.h"
#include "platform/core/SpriteFrameCache.h"

namespace zb {

// -- ImageView --------------------------------------------------------------------------------------

Ptr<ImageView> ImageView::create(const std::string& picture) {
    auto view = make<ImageView>();
    if (!picture.empty()) view->loadTexture(picture);
    return view;
}

bool ImageView::showPicture(const std::string& picture) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    SpriteFrame* frame = nullptr;
    if (cache.hasSpriteFrame(picture))
        frame = cache.getSpriteFrameByName(picture);
    else if (!picture.empty())
        frame = cache.getImageFrame(picture);
    setSpriteFrame(frame);
    if (m_bFixedSize) setContentSize(m_fixedSize);
    return frame != nullptr;
}

bool ImageView::loadTexture(const std::string& picture) {
    m_strPicture = picture;
    return showPicture(picture);
}

void ImageView::setFixedSize(const Size& size) {
    m_bFixedSize = true;
    m_fixedSize = size;
    setContentSize(size);
}

// -- Button ----------------------------------------------------------------------------------------

Button::Button() {
    m_pListener = EventListenerTouchOneByOne::create();
    m_pListener->setSwallowTouches(true);
    m_pListener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    m_pListener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch, false); };
    m_pListener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchEnded(touch, true); };
    addEventListener(m_pListener);
}

Ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled) {
    auto button = make<Button>();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    m_strNormal = normal;
    m_strPressed = pressed.empty() ? normal : pressed;
    m_strDisabled = disabled.empty() ? normal : disabled;
    showState();
}

void Button::setEnabled(bool enabled) {
    m_bEnabled = enabled;
    if (!enabled) m_bPressed = false;
    showState();
}

void Button::setSwallowTouches(bool swallow) {
    m_pListener->setSwallowTouches(swallow);
}

void Button::onEnter() {
    ImageView::onEnter();
    // Inside a scroll view a drag that starts on a button must still reach the scroll view.
    for (Node* up = getParent(); up; up = up->getParent())
        if (dynamic_cast<ScrollView*>(up)) {
            m_pListener->setSwallowTouches(false);
            break;
        }
}

void Button::showState() {
    const std::string& picture = !m_bEnabled ? m_strDisabled : m_bPressed ? m_strPressed : m_strNormal;
    if (picture != getPictureName() || !getSpriteFrame()) loadTexture(picture);
}

bool Button::onTouchBegan(Touch* touch) {
    if (!m_bEnabled || !m_bTouchEnabled || !hitTest(touch->getLocation())) return false;
    m_bPressed = true;
    showState();
    return true;
}

void Button::onTouchEnded(Touch* touch, bool cancelled) {
    if (!m_bPressed) return;
    m_bPressed = false;
    showState();
    if (cancelled || !m_bEnabled || !m_bTouchEnabled || !hitTest(touch->getLocation())) return;
    for (Node* up = getParent(); up; up = up->getParent())
        if (auto* scroll = dynamic_cast<ScrollView*>(up))
            if (scroll->isTouchMoved()) return;
    if (m_onClick) {
        Ptr<Node> keep(this); // the handler may close the dialog holding this button
        ClickCallback callback = m_onClick;
        callback(this);
    }
}

// -- Panel -------------------------------------------------------------------------------------------

Panel::Panel() {
    setCascadeOpacityEnabled(true);
}

void Panel::setBackGroundImage(const std::string& picture) {
    if (!m_pBackground) {
        m_pBackground = ImageView::create();
        m_pBackground->setAnchorPoint(Vec2(0.0f, 0.0f));
        addChild(m_pBackground, -1);
    }
    m_pBackground->loadTexture(picture);
    m_pBackground->setFixedSize(getContentSize());
}

void Panel::setBackGroundColor(const Color3B& color, uint8_t opacity) {
    if (m_pColor) m_pColor->removeFromParent();
    m_pColor = make<LayerColor>(color, opacity, getContentSize());
    m_pColor->setIgnoreAnchorPointForPosition(false);
    m_pColor->setAnchorPoint(Vec2(0.0f, 0.0f));
    m_pColor->setPosition(0.0f, 0.0f);
    addChild(m_pColor, -2);
}

void Panel::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        removeEventListener(m_pListener.get());
        m_pListener.reset();
        return;
    }
    m_pListener = EventListenerTouchOneByOne::create();
    m_pListener->setSwallowTouches(true);
    m_pListener->onTouchBegan = [this](Touch* touch, Event*) { return hitTest(touch->getLocation()); };
    addEventListener(m_pListener);
}

// -- texts --------------------------------------------------------------------------------------------

Ptr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntPath) {
    auto label = make<TextBMFont>();
    if (!fntPath.empty()) label->setBMFontFilePath(fntPath);
    label->setString(text);
    return label;
}

Ptr<Text> Text::create(const std::string& text, const std::string& font, float fontSize) {
    auto label = make<Text>();
    label->m_fFontSize = fontSize;
    if (font.size() > 4 && font.compare(font.size() - 4, 4, ".fnt") == 0) label->setBMFontFilePath(font);
    label->setString(text);
    return label;
}

} // namespace zb
