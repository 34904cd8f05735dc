#pragma once

#include <QWidget>

class QLabel;

namespace celvano {

// The window shown while the program starts.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_version = nullptr;
};

} // namespace celvano
