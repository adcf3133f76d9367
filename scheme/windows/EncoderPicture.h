#pragma once

#include <QWidget>

// The encoder on the motor's shaft (the window's imgEncoder): the shaft
// coming from the motor on the left, the slotted disc, and its signal line
// running down the picture's right side to its bottom edge, where the
// diagrams of the encoder-fed modes take it on. The rest is transparent.
class EncoderPicture : public QWidget {
    Q_OBJECT
public:
    explicit EncoderPicture(QWidget *parent = nullptr);

    // The signal line's x within the picture.
    static constexpr int SignalX = 19;

protected:
    void paintEvent(QPaintEvent *event) override;
};
