#pragma once
// One contact or follow-up record of a customer: a row of CRM_RelInfo. Dates are held as
// text, as the row gives them.

#include <QString>

class clsRelInfo
{
public:
    int ID = 0;
    int RelID = 0;
    int PropType = 0;
    int CustomerID = 0;
    QString name;
    QString PersonType;
    QString ProjectName;
    QString RelContent;
    QString RelBeginTime;
    QString RelTime;
    QString RelAddress;
    QString RelMode;
    QString RelType;
    QString RelName;
    QString RelResult;
    QString RelCourse;
    QString NextRelDate;
    QString NextRelContent;
    QString BookinDate;
    QString Remark;
    QString Title;
    QString Cont;
    QString Result;
    QString EmpMan;
    QString RelDate;
    QString RelMan;

    clsRelInfo Clone() const { return *this; }
};
