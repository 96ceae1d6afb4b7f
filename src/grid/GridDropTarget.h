#pragma once
// Receives the drag-and-drop events of one grid's cell area and hands them to
// the grid's own drop handlers. Text dragged from other grids and from other
// programs arrives here alike.
#include <QObject>

class CGridCtrl;
class QDropEvent;

class CGridDropTarget : public QObject {
  Q_OBJECT

 public:
  CGridDropTarget() = default;
  ~CGridDropTarget() override;

  // False when already registered or without a grid; else the grid's cell
  // area accepts drops from now on.
  bool Register(CGridCtrl* grid);
  void Revoke();

  CGridCtrl* m_pOwnerGrid = nullptr;
  bool m_bRegisterDone = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The effect the grid chose, as the action the source may perform.
  static void Answer(QDropEvent* e, unsigned effect);
};
