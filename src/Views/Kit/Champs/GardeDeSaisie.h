// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Watches what the user's edits bring into one text control (a line edit, or the plain-text edit
// of a field of several lines). No control character stays: a NUL, ESC or DEL typed or pasted is
// dropped, and so is a tab or line break, unless the field takes several lines (in a one-line field
// each becomes a space, so that the words it parted stay apart). No text grows beyond
// longueurMaximale characters: such an edit (a paste, as a rule) is refused whole, the field keeps
// its text from before and a sentence under it says why, where the line edit's own limit would
// have cut the paste without a word. Main thread only.
class GardeDeSaisie final : public QObject {
    Q_OBJECT
public:
    // Far above what any text of a photo holds (10,000 keywords pasted in one entry make some
    // 90,000 characters), far below what would weigh on the memory.
    static constexpr int longueurMaximale = 1'000'000;

    // The notice goes to `hote`, which places it under its control. A line edit's own limit (32,767
    // characters) is lifted.
    GardeDeSaisie(QLineEdit* ligne, QWidget* hote);
    GardeDeSaisie(QPlainTextEdit* zone, QWidget* hote);

    // After an edit of the user turned `avant` into the control's text: the text the field keeps,
    // put into the control when it differs from what the control holds (the cursor keeps its place
    // among the characters kept).
    [[nodiscard]] QString filtrer(const QString& avant);

    // The notice under the field, hidden until a text is refused, hidden again at the next edit
    // kept or when the field is left.
    [[nodiscard]] QLabel* avis() const { return avis_; }

    // The sentence of an edit refused that would have made the field's text `longueur` characters
    // long, in the interface language.
    [[nodiscard]] static QString phraseDuRefus(qsizetype longueur);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    GardeDeSaisie(QWidget* controle, QWidget* hote);
    void refuser(qsizetype longueur);

    QLineEdit* ligne = nullptr;
    QPlainTextEdit* zone = nullptr;
    QLabel* avis_;
};
