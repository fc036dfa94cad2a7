// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>

// The kit's focus ring drawn around a control, outside its edge, for a control whose look fills it
// to the edge (a filled button, a slider's knob, an icon): a ring drawn inside it would cut
// through its fill or its icon. The ring is a widget of its own, the control's shape grown by
// `ecart` then `epaisseurDeLAnneau`, in the control's focus colour
// (couleurDeFocus), over the control's parent or, where the control touches that parent's edge, a
// widget further up; it takes no clicks. It shows while the keyboard's focus is on the control
// (Tab, a shortcut), or, `toujours`, whenever the control has the focus; it follows the control's
// moves, size, visibility and parent, and ends with it. The style draws no focus of its own on
// such a control (StyleDuKit).
class AnneauDeFocus final : public QWidget {
    Q_OBJECT
public:
    enum class Montre : std::uint8_t { auClavier, toujours };
    static constexpr int ecart = 1;

    // Gives `controle` its ring (once: a second call returns the first ring), its shape rounded by
    // `rayon`.
    static AnneauDeFocus* entourer(QWidget* controle, qreal rayon, Montre montre = Montre::auClavier);
    // The ring of `controle`; none when it has none.
    [[nodiscard]] static AnneauDeFocus* de(const QWidget* controle);
    ~AnneauDeFocus() override;

    [[nodiscard]] QWidget* controle() const { return controle_; }
    // How far the ring reaches past the control's edge.
    [[nodiscard]] static int debord();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    AnneauDeFocus(QWidget* controle, qreal rayon, Montre montre);
    void suivre();
    [[nodiscard]] QWidget* hote() const;

    QPointer<QWidget> controle_;
    // The widgets between the control and the ring's parent, whose moves move the control.
    QList<QPointer<QWidget>> entreDeux;
    qreal rayon;
    Montre montre;
};
