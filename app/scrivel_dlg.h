#pragma once

#include <string>

#include "export/autosave.h"
#include "model/drawing_store.h"
#include "platform/afx.h"
#include "view/opengl_control.h"

// The main dialog: a column of buttons and the drawing view over the hidden
// placeholder control.
class CScrivelDlg : public CDialog {
public:
    explicit CScrivelDlg(CWnd* parent = nullptr);

    COpenGLControl view;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL ending);
    afx_msg LRESULT OnTellKeptDrawings(WPARAM, LPARAM);

    afx_msg void OnLine() { view.SelectMode(ModeLine); }
    afx_msg void OnCircle() { view.SelectMode(ModeCircle); }
    afx_msg void OnRectangle() { view.SelectMode(ModeRectangle); }
    afx_msg void OnLineLoop() { view.SelectMode(ModeLineLoop); }
    afx_msg void OnLineStrip() { view.SelectMode(ModeLineStrip); }
    afx_msg void OnRed() { view.SelectColour(Red); }
    afx_msg void OnGreen() { view.SelectColour(Green); }
    afx_msg void OnBlue() { view.SelectColour(Blue); }
    afx_msg void OnOrange() { view.SelectColour(Orange); }
    afx_msg void OnWhite() { view.SelectColour(White); }
    afx_msg void OnYellow() { view.SelectColour(Yellow); }
    afx_msg void OnSave();
    afx_msg void OnUndo() { view.Undo(); }
    afx_msg void OnRedo() { view.Redo(); }
    afx_msg void OnDropLastVertex() { view.DropLastVertex(); }
    DECLARE_MESSAGE_MAP()

private:
    // Whether the drawing has committed shapes that no Save has written
    // since they were drawn.
    bool HasUnsavedShapes() const;
    // Reads the kept drawing at `path` into the view, or says why it cannot.
    void ContinueKeptDrawing(const std::string& path);
    void KeepRecoveryCopiesOfEndedPrograms();

    HICON icon;
    // The drawing's state when it was last saved, or when it was new.
    CommitGeneration savedGeneration;
    // The recovery copy of the unsaved drawing; gone with the dialog, as
    // the drawing is when the person closes it.
    Autosave autosave;
};
