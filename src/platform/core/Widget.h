// UI widgets of layout files: pictures, buttons that report clicks, panels and texts.
#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Label.h"
#include "platform/core/Node.h"
#include "platform/core/Sprite.h"

#include <functional>
#include <string>

namespace zb {

// Shows a picture: an atlas frame when one of that name is loaded, else an image file. A size
// given by the layout stays whatever picture is shown.
class ImageView : public Sprite {
public:
    static Ptr<ImageView> create(const std::string& picture = std::string());

    // False (logged) when neither a frame nor a file of that name exists; the old picture goes.
    bool loadTexture(const std::string& picture);
    const std::string& getPictureName() const { return m_strPicture; }
    void setFixedSize(const Size& size);

protected:
    bool showPicture(const std::string& picture);

private:
    std::string m_strPicture;
    bool m_bFixedSize = false;
    Size m_fixedSize;
};

// A button: normal, pressed and disabled pictures. A tap that starts and ends on it reports a
// click. Disabled, it shows the disabled picture and ignores touches; with touch off it keeps its
// picture and ignores touches. A button swallows the touches it claims, except inside a scroll
// view, where a drag must still scroll: there a touch that moved is no click.
class Button : public ImageView {
public:
    using ClickCallback = std::function<void(Node* sender)>;

    Button();
    static Ptr<Button> create(const std::string& normal, const std::string& pressed = std::string(),
                              const std::string& disabled = std::string());

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void addClickEventListener(ClickCallback callback) { m_onClick = std::move(callback); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_bEnabled; }
    void setTouchEnabled(bool enabled) { m_bTouchEnabled = enabled; }
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    bool isHighlighted() const { return m_bPressed; }
    void setSwallowTouches(bool swallow);

    const std::string& getNormalPicture() const { return m_strNormal; }
    const std::string& getPressedPicture() const { return m_strPressed; }
    const std::string& getDisabledPicture() const { return m_strDisabled; }

    void onEnter() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchEnded(Touch* touch, bool cancelled);
    void showState();

    std::string m_strNormal, m_strPressed, m_strDisabled;
    ClickCallback m_onClick;
    Ptr<EventListenerTouchOneByOne> m_pListener;
    bool m_bEnabled = true;
    bool m_bTouchEnabled = true;
    bool m_bPressed = false;
};

// A container of widgets, optionally on a background picture or colour. With touch on it
// swallows the touches that fall inside it.
class Panel : public Node {
public:
    Panel();
    static Ptr<Panel> create() { return make<Panel>(); }
    void setBackGroundImage(const std::string& picture);
    ImageView* getBackGroundImage() const { return m_pBackground.get(); }
    void setBackGroundColor(const Color3B& color, uint8_t opacity);
    Node* getBackGroundColorNode() const { return m_pColor.get(); }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_pListener != nullptr; }

private:
    Ptr<ImageView> m_pBackground;
    Ptr<Node> m_pColor;
    Ptr<EventListenerTouchOneByOne> m_pListener;
};

// A line of text in a bitmap font ("Bfl_coin", "Bfl_score").
class TextBMFont : public Label {
public:
    static Ptr<TextBMFont> create(const std::string& text, const std::string& fntPath);
    void setText(const std::string& text) { setString(text); }
};

// A plain text; with no bitmap font it only keeps its text (what it shows is the back end's).
class Text : public Label {
public:
    static Ptr<Text> create(const std::string& text, const std::string& font, float fontSize);
    void setText(const std::string& text) { setString(text); }
    float getFontSize() const { return m_fFontSize; }

private:
    float m_fFontSize = 20.0f;
};

} // namespace zb
