#pragma once
// Small colour controls of dialogs: a square button that shows a colour and reports clicks,
// and a square that shows a fill colour inside an outline colour. Colours are COLORREF
// values (0x00BBGGRR).

#include <QAbstractButton>
#include <QWidget>
#include <cstdint>

namespace plat {

class TColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TColorButton(uint32_t color = 0xFFFFFF, QWidget* parent = nullptr);
    uint32_t Color() const { return color_; }
    void SetColor(uint32_t color);
    QSize sizeHint() const override { return {33, 33}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t color_;
};

class TColorShape : public QWidget {
    Q_OBJECT
public:
    explicit TColorShape(QWidget* parent = nullptr);
    uint32_t Fill() const { return fill_; }
    uint32_t Outline() const { return outline_; }
    void SetColors(uint32_t fill, uint32_t outline);
    QSize sizeHint() const override { return {33, 33}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t fill_ = 0xFFFFFF;
    uint32_t outline_ = 0;
};

// A COLORREF as a Qt colour.
QColor ColorRefToQColor(uint32_t color);

} // namespace plat
