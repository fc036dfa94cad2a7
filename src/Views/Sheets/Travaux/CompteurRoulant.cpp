// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Travaux/CompteurRoulant.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

CompteurRoulant::CompteurRoulant(QWidget* parent) : QWidget(parent), roulement_(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    roulement_->setDuration(dureeDuRoulementMs);
    roulement_->setEasingCurve(QEasingCurve::OutCubic);
    roulement_->setStartValue(0.0);
    roulement_->setEndValue(1.0);
    connect(roulement_, &QVariantAnimation::valueChanged, this, [this](const QVariant& valeur) {
        avance = valeur.toDouble();
        update();
    });
    connect(roulement_, &QVariantAnimation::finished, this, [this] {
        ancien_.clear();
        avance = 1;
        update();
    });
}

bool CompteurRoulant::roule() const
{
    return roulement_->state() == QAbstractAnimation::Running;
}

int CompteurRoulant::largeurDuCaractere(const QFontMetrics& mesures, QChar caractere)
{
    if (!caractere.isDigit())
        return mesures.horizontalAdvance(caractere);
    int plusLarge = 0;
    for (char16_t chiffre = u'0'; chiffre <= u'9'; ++chiffre)
        plusLarge = std::max(plusLarge, mesures.horizontalAdvance(QChar(chiffre)));
    return std::max(plusLarge, mesures.horizontalAdvance(caractere));
}

int CompteurRoulant::largeurDuTexte(const QFontMetrics& mesures, const QString& texte)
{
    int largeur = 0;
    for (const QChar c : texte)
        largeur += largeurDuCaractere(mesures, c);
    return largeur;
}

void CompteurRoulant::setText(const QString& texte)
{
    if (texte == texte_)
        return;
    const QString avant = std::exchange(texte_, texte);
    roulement_->stop();
    const bool rouler = !avant.isEmpty() && avant.size() == texte.size();
    ancien_ = rouler ? avant : QString();
    avance = rouler ? 0 : 1;
    if (largeurDuTexte(fontMetrics(), avant) != largeurDuTexte(fontMetrics(), texte))
        updateGeometry();
    if (rouler)
        roulement_->start();
    update();
}

QSize CompteurRoulant::sizeHint() const
{
    const QFontMetrics mesures = fontMetrics();
    return {largeurDuTexte(mesures, texte_), mesures.height()};
}

void CompteurRoulant::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setClipRect(rect());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics mesures = fontMetrics();
    const int hauteur = mesures.height();
    const int base = (height() - hauteur) / 2 + mesures.ascent();
    int x = (width() - largeurDuTexte(mesures, texte_)) / 2;
    for (qsizetype i = 0; i < texte_.size(); ++i) {
        const QChar c = texte_[i];
        const int largeur = largeurDuCaractere(mesures, c);
        const auto dessiner = [&](QChar caractere, int decalage, double opacite) {
            p.setOpacity(opacite);
            const int dedans = (largeur - mesures.horizontalAdvance(caractere)) / 2;
            p.drawText(QPoint(x + dedans, base + decalage), QString(caractere));
        };
        if (!ancien_.isEmpty() && ancien_[i] != c) {
            // The old character goes up and out, the new one comes up from below.
            dessiner(ancien_[i], -int(std::lround(avance * hauteur)), 1 - avance);
            dessiner(c, int(std::lround((1 - avance) * hauteur)), avance);
        } else {
            dessiner(c, 0, 1);
        }
        x += largeur;
    }
}
