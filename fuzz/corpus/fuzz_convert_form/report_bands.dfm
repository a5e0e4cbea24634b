object Form1: TForm1
  Left = 10
  Caption = 'Report form'
  object dsCustomers: TDataSource
    DataSet = tblCustomers
  end
  object dsOrders: TDataSource
    Left = 20
    DataSet = OrdersQuery
  end
  object dsEmpty: TDataSource
  end
  object Panel1: TPanel
    Left = 0
    object Panel2: TPanel
      object TitleBand: TZVBand
        Left = 1
        Height = 40
        BandType = rbTitle
        Frame.DrawTop = True
        PageFrame.Width = 2
        Caption = 'x'
        object Label1: TZVLabel
          Caption = 'Title'
        end
        object ChildBand: TZVBand
          Height = 10
          Color =
        end
      end
    end
    object Button1: TButton
      Caption = 'Go'
    end
  end
  object DetailBand: TZVBand
    Height = 20
    BandType = rbDetail
    ShowInFront = True
  end
  object Group1: TZVGroup
    Level = 1
    object FooterBand: TZVBand
      Height = 15
      PageFrame.Style = psDot
    end
  end
  object Report1: TZorvane
    ReportTitle = 'LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL'
    Left = 100
    PaperSize = zvpLetter
    DataSource = DSORDERS
    BeforePrint = Report1BeforePrint
    OnNeedData = Report1NeedData
    Columns = 2
    PageFrame.Color = clRed
    Orientation = poPortrait
    object PageHeader: TZVBand
      Height = 30
      Tag = 1
    end
  end
  object Report2: TZorvane
    PaperSize = zvp
    DataSource = dsMissing
    OnEndPage = Report2EndPage
    ShowProgress = False
    ReportTitle =
      'A very long title that the form text writes on a continuation line'
    object Report2Band: TZVBand
      Height = 11
    end
  end
  object Table1: TTable
    TableName = 'CUSTOMER'
  end
end
