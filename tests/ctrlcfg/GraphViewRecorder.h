// A graph window's view for the editors' tables: it records what the editor
// asks it to show and clips quantities to limits the test sets.
#pragma once

#include "ctrlcfg/PIGraph.h"

#include <QMap>
#include <QStringList>
#include <limits>
#include <utility>

class GraphViewRecorder : public PIGraphView {
public:
    void ScaleChanged() override { calls.append(QStringLiteral("scale")); }
    void DrawBackground() override { calls.append(QStringLiteral("background")); }
    void DrawCurve() override { calls.append(QStringLiteral("curve")); }
    void ShowQuantity(int q) override { calls.append(QStringLiteral("show %1").arg(q)); }
    void ClipQuantity(int q, float &value) override
    {
        const auto [low, high] = limits.value(q, {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()});
        if (value < low)
            value = low;
        if (value > high)
            value = high;
    }
    void SetPointer(int shape) override { pointer = shape; }
    void ShowRange(int i) override { calls.append(QStringLiteral("range %1").arg(i)); }

    bool called(const QString &call) const { return calls.contains(call); }

    QStringList calls;
    int pointer = -1;
    // Parameter limits of a quantity's text box, in shown units.
    QMap<int, std::pair<float, float>> limits;
};
